/*
 * Turns text note lists into timed Note events and renders them. parseNotes walks the text item by
 * item, keeping a running beat. play converts each beat and length to seconds through Tempo, asks
 * the instrument for one buffer per pitch and mixes it in at its start time. phrase turns the same
 * events into PhraseNotes for a single-voice line.
 */
#include "score.h"

#include <stdexcept>
#include <string>

namespace synth {

namespace {
double number(std::string_view s)
{
    const std::string text(s);
    std::size_t used = 0;
    // std::stod throws when there is no number; checking used also rejects trailing text such as
    // "1x".
    const double v = std::stod(text, &used);
    if (used != text.size())
        throw std::invalid_argument("bad number: " + text);
    return v;
}
}  // namespace

std::vector<Note> parseNotes(std::string_view text, double startBeat)
{
    std::vector<Note> out;
    double beat = startBeat;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i == text.size())
            break;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view item = text.substr(i, end - i);
        i = end;

        Note n{beat, 0.0, {}, 1.0};
        if (auto atSign = item.find('@'); atSign != std::string_view::npos) {
            n.vel = number(item.substr(atSign + 1));
            item = item.substr(0, atSign);
        }
        const auto slash = item.find('/');
        if (slash == std::string_view::npos)
            throw std::invalid_argument("note without length: " + std::string(item));
        n.beats = number(item.substr(slash + 1));
        std::string_view pitches = item.substr(0, slash);
        // A rest keeps notes empty but still advances the beat.
        if (pitches != "r") {
            while (!pitches.empty()) {
                const auto plus = pitches.find('+');
                n.notes.push_back(noteNumber(pitches.substr(0, plus)));
                pitches = plus == std::string_view::npos ? std::string_view{} : pitches.substr(plus + 1);
            }
        }
        beat += n.beats;
        out.push_back(std::move(n));
    }
    return out;
}

void play(Buf& mix, const Tempo& tempo, const std::vector<Note>& seq, const Instrument& inst,
          double gain, int transpose, double hold)
{
    for (const Note& n : seq)
        for (int m : n.notes)
            at(mix, tempo.time(n.beat), inst(midiHz(m + transpose), tempo.span(n.beats) * hold, n.vel),
               gain);
}

void play(Buf& mix, const Tempo& tempo, std::string_view text, const Instrument& inst, double gain,
          int transpose, double hold, double startBeat)
{
    play(mix, tempo, parseNotes(text, startBeat), inst, gain, transpose, hold);
}

std::vector<PhraseNote> phrase(const Tempo& tempo, const std::vector<Note>& seq, int transpose)
{
    std::vector<PhraseNote> out;
    for (const Note& n : seq)
        if (!n.notes.empty())
            out.push_back({tempo.time(n.beat), tempo.span(n.beats), double(n.notes.front() + transpose), n.vel});
    return out;
}

}  // namespace synth
