#pragma once
#include <QString>

struct Platform;
class QWidget;

// Opens an address with the desktop's handler for it, showing the busy
// pointer meanwhile; a failure is told in a message box with its error
// number, owned by the window owner. The pointer ends as the default one in
// every case.
void ExecuteLink(Platform& platform, const QString& address, QWidget* owner);

// The makers' page: the address configured when the program was built, or
// else the game's README as a local file, the installed copy when there is
// one beside the installed program, the source tree's otherwise.
QString homePageAddress();
// The same from its parts: programDir is the running program's folder,
// docFromProgram the documentation folder relative to it.
QString homePageAddress(const QString& configured, const QString& programDir,
                        const QString& docFromProgram, const QString& sourceReadme);
