#pragma once
#include <QPoint>

class QWidget;

// How the program's top-level windows sit on the desktop, where a window
// manager may give each a frame with a title bar. Without one (the offscreen
// platform, a bare X server) a window is its own frame and all of this comes
// down to plain moves.

// Puts the window's frame, title bar and borders included, with its top-left
// corner at topLeft, whether or not the window is shown or framed yet, and
// even when the toolkit believes the window is already there.
void placeFrame(QWidget& window, QPoint topLeft);

// Gives the window an outer height, title bar and borders included, of
// height, with a client area of at least leastClientHeight; the window keeps
// it when the window manager frames it later.
void setFrameHeight(QWidget& window, int height, int leastClientHeight);

// Makes the window owned by owner's window as a dialog is: the window
// manager keeps it in front of its owner, also when the owner is clicked.
// Called before the window is shown.
void setOwner(QWidget& window, QWidget& owner);

// Gives the keyboard focus of a window about to close to the window that
// owns it, so that the window manager has none to pass on once it is gone:
// xfwm4 would give it to the owner's own owner, which may take no input.
// Only from a window that has the focus, to an owner that is shown and that
// no other modal window keeps from input. Called just before the window hides.
void handFocusToOwner(QWidget& closing, QWidget& owner);

// Shows the window's title empty when it is empty, where the toolkit would
// show the application's name instead. Called before the window is shown.
void keepTitleEmpty(QWidget& window);
