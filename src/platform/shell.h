#pragma once
#include <QString>

// Opening an address with the desktop's own handler for it (the web browser,
// the text viewer), never through a command line.
class Shell {
public:
    virtual ~Shell() = default;
    // 0 when the desktop took the address, otherwise why it did not, as an
    // errno number:
    //   ENOENT (2)   a local file that does not exist
    //   EINVAL (22)  an empty or malformed address
    //   ENOEXEC (8)  the desktop has no handler for it or could not start one
    virtual int open(const QString& address) = 0;
};

// Through QDesktopServices::openUrl.
class DesktopShell final : public Shell {
public:
    int open(const QString& address) override;
};
