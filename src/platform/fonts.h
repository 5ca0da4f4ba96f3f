#pragma once

#include <QFont>

// Maps the faces the screens name to fonts this system has.
void installFontSubstitutions();

// A font as the screens describe it: face, size in points, bold or not.
QFont vbFont(const char* face, double points, bool bold);
