#pragma once
#include <QByteArray>
#include <array>

class SoundDevice;

constexpr int kFirstClip = 101;
constexpr int kLastTableClip = 118;
constexpr int kClickClip = 119;

// The WAVE clip carried under a number ("RESOURCE_ID_<n>"), or empty text
// when the program carries none.
QByteArray loadClipResource(int clip);

// Clips 101..118 in memory, loaded once at start-up.
class SoundClips {
public:
    // Loads 101..118 here and 119 into the click buffer, in that order.
    void load(QByteArray& clickSound);
    const QByteArray& clip(int n) const;
    bool loaded(int n) const { return !clip(n).isEmpty(); }

private:
    std::array<QByteArray, kLastTableClip - kFirstClip + 1> clips_{};
};

// Play requests. A request for an empty buffer is never made: whatever plays
// goes on undisturbed.
void playSound(SoundDevice& device, const QByteArray& clip);
void loopSound(SoundDevice& device, const QByteArray& clip);
