#pragma once

// A main window with the program's docks (by their object names), its tool
// bar and its centre views, for the targets that restore dock states.

#include "ui/kit/DockManager.h"
#include "ui/kit/DockWidget.h"

#include <QLabel>
#include <QMainWindow>
#include <QToolBar>

namespace VornFuzz {

struct DockWindow
{
    QMainWindow window;
    Vorn::DockManager *manager = nullptr;

    Vorn::DockWidget *make(const char *name)
    {
        auto *dock = new Vorn::DockWidget(QString::fromLatin1(name), &window);
        dock->setObjectName(QString::fromLatin1(name));
        dock->setWidget(new QLabel(QString::fromLatin1(name)));
        return dock;
    }

    DockWindow()
    {
        manager = new Vorn::DockManager(&window);
        auto *bar = new QToolBar(&window);
        bar->setObjectName(QStringLiteral("document-tab-toolbar"));
        window.addToolBar(Qt::TopToolBarArea, bar);
        Vorn::DockWidget *view = make("dock-unified-view");
        manager->addDockWidget(Vorn::DockManager::CenterDockWidgetArea, view);
        manager->addDockWidgetTabToArea(make("dock-canvas-paper"), view);
        manager->addDockWidget(Vorn::DockManager::TopDockWidgetArea, make("dock-document-controls"));
        Vorn::DockWidget *basic = make("dock-basic-tools");
        manager->addDockWidget(Vorn::DockManager::LeftDockWidgetArea, basic);
        Vorn::DockWidget *drawing = make("dock-drawing-tools");
        manager->addDockWidget(Vorn::DockManager::BottomDockWidgetArea, drawing, basic);
        Vorn::DockWidget *toolbox = make("dock-toolbox");
        manager->addDockWidget(Vorn::DockManager::BottomDockWidgetArea, toolbox, drawing);
        manager->addDockWidget(Vorn::DockManager::BottomDockWidgetArea, make("dock-undo-redo"), toolbox);
        window.resize(1400, 900);
    }

    // One shown window for the whole process, put back into its first
    // arrangement before each input (building the window costs more than
    // most inputs): the restore of a damaged state must find the same window
    // every time.
    static DockWindow &shared()
    {
        static DockWindow *instance = [] {
            auto *made = new DockWindow;
            made->window.show();
            made->baseline = made->manager->saveState(0);
            return made;
        }();
        (void)instance->manager->restoreState(instance->baseline, 0);
        instance->window.resize(1400, 900);
        return *instance;
    }

    QByteArray baseline;
};

} // namespace VornFuzz
