#pragma once

// Maps the faces the screens name to fonts this system has.
void installFontSubstitutions();
