#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QTest>

#include "sidewin/aboutdak.h"
#include "sidewin/dakpays.h"
#include "support/machinefixture.h"

// The started machine with its menu commands and the side windows they open.
struct SideWindows : StartedMachine {
    void TearDown() override
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    // A click on a command of the menu bar, as the player gives it.
    void menu(QAction* command)
    {
        QMenuBar* bar = w().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(command).center());
    }
    void openAbout() { menu(w().mnuabout); }
    void openPayTable() { menu(w().mnuptble); }
    // Runs the deletions that closed windows have asked for.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
