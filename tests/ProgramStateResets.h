#pragma once

// The program's process-wide objects that keep settings in memory, each
// brought back between two tests to what a fresh start on a new profile gives
// (see TestProfile.h). A test area registers those its executable links, once;
// the others are never compiled into it.

#include "TestProfile.h"
#include "app/services/GridSettings.h"
#include "render2d/CategoryFilterSettings.h"
#include "render2d/KeybindingsManager.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/ToolDefaults.h"
#include "store/LoadTimeModel.h"
#include "ui/panels/LastDirectoryManager.h"

#include <QString>

namespace VornTest {

// The stroke and fill new objects get: back to the built-in values.
inline void resetToolDefaultsBetweenTests()
{
    resetBetweenTests(
        QStringLiteral("ToolDefaults"),
        [] {
            Vorn::ToolDefaults &d = Vorn::ToolDefaults::instance();
            d.setStrokeColor(0xff000000u);
            d.setStrokeWidth(1.0);
            d.setStrokeStyle(0);
            d.setFillColor(0xffffffffu);
            d.setFillOpacity(1.0);
            d.setClosed(false);
        },
        [] { Vorn::ToolDefaults::instance().load(); });
}

// The display unit: millimetres.
inline void resetSceneUnitsBetweenTests()
{
    resetBetweenTests(
        QStringLiteral("SceneUnits"), [] { Vorn::SceneUnits::instance().setUnit(Vorn::SceneUnits::Millimetres); },
        [] { Vorn::SceneUnits::instance().load(); });
}

// The drafting grid: shown, 10 mm, no snapping.
inline void resetGridBetweenTests()
{
    resetBetweenTests(
        QStringLiteral("GridSettings"),
        [] {
            Vorn::GridSettings *grid = Vorn::GridSettings::instance();
            grid->setVisible(true);
            grid->setSpacingSu(100.0);
            grid->setSnapToGrid(false);
        },
        [] { Vorn::GridSettings::instance()->load(); });
}

// The view modes of the organisation categories: read again (All Visible).
inline void resetCategoryFiltersBetweenTests()
{
    resetBetweenTests(QStringLiteral("CategoryFilterSettings"), {},
                      [] { Vorn::CategoryFilterSettings::instance()->load(); });
}

// The key bindings: built again from the new profile's file, as on first use.
inline void resetKeybindingsBetweenTests()
{
    resetBetweenTests(QStringLiteral("KeybindingsManager"), {},
                      [] { Vorn::KeybindingsManager::instance() = Vorn::KeybindingsManager(Vorn::KeybindingsManager::filePath()); });
}

// The file dialogs' remembered folders: read again (none).
inline void resetLastDirectoriesBetweenTests()
{
    resetBetweenTests(QStringLiteral("LastDirectoryManager"), {},
                      [] { Vorn::LastDirectoryManager::instance().reload(); });
}

// The learned load times: the weights read again (the built-in ones).
inline void resetLoadTimeModelBetweenTests()
{
    resetBetweenTests(QStringLiteral("LoadTimeModel"), {}, [] { Vorn::LoadTimeModel::instance().readWeights(); });
}

} // namespace VornTest
