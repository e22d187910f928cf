// Writes the fuzz corpora's seeds with the program's own writers (run by hand
// after a format changes; the files are kept in the repository):
//   build/tests/fuzz/test_fuzz_corpus --gtest_also_run_disabled_tests \
//     --gtest_filter=FuzzCorpusSeeds.*
// Regression inputs (the faults found and mended) are written beside them
// under names starting with "regression-".

#include "FuzzDockWindow.h"
#include "FuzzProject.h"

#include "app/services/AppPaths.h"
#include "app/services/AppSettings.h"
#include "app/services/GridSettings.h"
#include "app/services/PanelPreset.h"
#include "ops/Clipboard.h"
#include "render2d/KeybindingsManager.h"
#include "render2d/SymbolOutline.h"
#include "scene/data/LineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SeedCatalog.h"
#include "scene/data/TextObject.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

QString corpusSeedsFolder(const char *target)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("VORN_FUZZ_CORPUS")) + QLatin1Char('/')
                           + QLatin1String(target);
    QDir().mkpath(folder);
    return folder;
}

void corpusSeedsWrite(const char *target, const char *name, const QByteArray &bytes)
{
    ASSERT_TRUE(VornFuzz::writeFile(corpusSeedsFolder(target) + QLatin1Char('/') + QLatin1String(name), bytes))
        << target << "/" << name;
}

QByteArray corpusSeedsRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The reference project of the store tests: a real file with every kind of
// object and a history.
QString corpusSeedsReferenceProject()
{
    return QStringLiteral(VORN_TESTS_SOURCE_DIR "/store/data/load-reference.VORN");
}

} // namespace

TEST(FuzzCorpusSeeds, DISABLED_Write)
{
    VornFuzz::ensureApplication();
    VornFuzz::registerProjectTypes();

    // Settings: what the program saves, and a list size of two billion.
    {
        Vorn::AppSettings settings = Vorn::loadAppSettings();
        settings.addRecentFile(QStringLiteral("/plots/Hall.VORN"));
        settings.addRecentFile(QStringLiteral("/plots/Arena.VORN"));
        settings.snapping.enabled = true;
        ASSERT_TRUE(Vorn::saveAppSettings(settings));
        Vorn::GridSettings::instance()->setSpacingSu(250.0);
        Vorn::GridSettings::instance()->save();
        const QByteArray ini = corpusSeedsRead(Vorn::configIniPath());
        corpusSeedsWrite("ConfigIni", "saved.ini", ini);
        corpusSeedsWrite("ConfigIni", "regression-recent-size.ini",
                         QByteArray(ini).replace("RecentFiles\\size=2", "RecentFiles\\size=2147483647"));
    }

    // Dock states and presets, from a window with the program's docks.
    {
        VornFuzz::DockWindow window;
        window.window.show();
        const QByteArray state = window.manager->saveState(0);
        corpusSeedsWrite("DockState", "saved.state", state);
        corpusSeedsWrite("DockState", "default-1080p.dat",
                         corpusSeedsRead(QStringLiteral(VORN_SOURCE_DIR "/Program/app/resources/layouts/1080p.dat")));
        QByteArray xml = qUncompress(state);
        const qsizetype from = xml.indexOf("<MainWindow>") + 12;
        const qsizetype to = xml.indexOf("</MainWindow>");
        QByteArray blob = QByteArray::fromBase64(xml.mid(from, to - from));
        blob.replace(13, 4, QByteArray("\x7f\xff\xff\xff", 4));
        const QByteArray damaged = qCompress(QByteArray(xml).replace(from, to - from, blob.toBase64()));
        corpusSeedsWrite("DockState", "regression-area-index.state", damaged);
        QByteArray deep = "<?xml version=\"1.0\"?><DockState><Container Floating=\"0\">";
        for (int i = 0; i < 40; ++i)
            deep += "<Splitter Orientation=\"|\"><Sizes>2147483647 2147483647 </Sizes>";
        deep += "<Area><Widget Name=\"dock-unified-view\"/></Area>";
        for (int i = 0; i < 40; ++i)
            deep += "</Splitter>";
        corpusSeedsWrite("DockState", "regression-deep-huge.xml", deep + "</Container></DockState>");

        const QString preset = VornFuzz::scratchPath(QStringLiteral("seed.pre"));
        ASSERT_TRUE(Vorn::writePanelPresetFile(preset, {QStringLiteral("Front of House"),
                                                        window.window.saveGeometry(), state}));
        corpusSeedsWrite("PanelPreset", "saved.pre", corpusSeedsRead(preset));
        ASSERT_TRUE(Vorn::writePanelPresetFile(preset, {QStringLiteral("Damaged"), window.window.saveGeometry(),
                                                        damaged}));
        corpusSeedsWrite("PanelPreset", "regression-area-index.pre", corpusSeedsRead(preset));
    }

    // The update feed.
    corpusSeedsWrite("UpdateFeed", "latest.json",
                     R"({"version": "1.3.0", "url": "https://example.invalid/VornMirlow-1.3.0.run", )"
                     R"("sha256": "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", )"
                     R"("sizeBytes": 12345678})");
    corpusSeedsWrite("UpdateFeed", "regression-size-1e300.json",
                     R"({"version": "1.3.0", "url": "u", "sha256": "s", "sizeBytes": 1e300})");

    // Drag payloads: a preview of a filled rectangle, a curve and a line, and
    // the text payloads.
    {
        Vorn::SymbolOutlineShape box;
        box.path.addRect(0, 0, 100, 50);
        box.hasFill = true;
        box.fillColor = QColor(200, 120, 40, 128);
        box.strokeColor = QColor(Qt::black);
        box.strokeWidth = 2.0;
        Vorn::SymbolOutlineShape curve;
        curve.path.moveTo(0, 0);
        curve.path.cubicTo(10, 40, 60, -40, 100, 0);
        curve.strokeColor = QColor::fromHsv(200, 128, 255);
        Vorn::SymbolOutlineShape twin = box;
        twin.path.translate(120, 0);
        const QByteArray payload = Vorn::writeSymbolOutlineShapes({box, curve, twin});
        corpusSeedsWrite("DragPayload", "preview.bin", QByteArray(1, '\0') + payload);
        QByteArray outside = payload;
        // The first path's current sub-path start, past its five elements.
        outside.replace(4 + 4 + 5 * 20, 4, QByteArray("\0\0\0\x63", 4));
        corpusSeedsWrite("DragPayload", "regression-subpath-start.bin", QByteArray(1, '\0') + outside);
        QByteArray model = payload;
        model[4 + 4 + 5 * 20 + 8 + 1] = 9; // the fill colour's model, past the last QColor knows
        corpusSeedsWrite("DragPayload", "regression-colour-model.bin", QByteArray(1, '\0') + model);
        corpusSeedsWrite("DragPayload", "place.txt",
                         "\x01user-library\n{6f1c2b1e-1d2a-4c1b-9a0e-3f7d5e2c1a90}");
    }

    // The schema catalog and key bindings as the program writes them.
    corpusSeedsWrite("SchemaCatalog", "seed-catalog.json", Vorn::equipmentSeedCatalog().toJson().toUtf8());
    {
        const QString path = VornFuzz::scratchPath(QStringLiteral("seed-keybindings.json"));
        ASSERT_TRUE(Vorn::KeybindingsManager::save(path));
        corpusSeedsWrite("KeyBindings", "defaults.json", corpusSeedsRead(path));
    }

    // Projects: the store tests' reference file, and a small one with a
    // history of a few steps; the clipboard payload of the reference file's
    // objects.
    const QByteArray reference = corpusSeedsRead(corpusSeedsReferenceProject());
    ASSERT_FALSE(reference.isEmpty());
    corpusSeedsWrite("ProjectFile", "load-reference.VORN", reference);
    corpusSeedsWrite("UndoRecords", "load-reference.VORN", reference);
    {
        Vorn::Document document;
        document.openTransaction(QStringLiteral("Rectangle"));
        auto *rect = document.createObject<Vorn::RectangleObject>();
        rect->corner2Attribute().set(2000.0, 1000.0, 0.0);
        document.commitTransaction();
        document.openTransaction(QStringLiteral("Line"));
        auto *line = document.createObject<Vorn::LineObject>();
        line->endPointAttribute().set(500.0, 700.0, 0.0);
        document.commitTransaction();
        document.openTransaction(QStringLiteral("Move"));
        rect->corner1Attribute().set(100.0, 100.0, 0.0);
        document.commitTransaction();
        document.openTransaction(QStringLiteral("Text"));
        auto *text = document.createObject<Vorn::TextObject>();
        text->richTextAttribute().set(QStringLiteral("Stage left"));
        document.commitTransaction();
        document.undo();
        ASSERT_TRUE(VornFuzz::saveProject(&document));
        const QByteArray small = corpusSeedsRead(VornFuzz::scratchPath(QStringLiteral("output.VORN")));
        corpusSeedsWrite("ProjectFile", "small.VORN", small);
        corpusSeedsWrite("UndoRecords", "small.VORN", small);
    }
    {
        Vorn::Document document;
        ASSERT_TRUE(VornFuzz::loadProject(reference, &document, false));
        QList<Vorn::DocumentObject *> all;
        for (const auto &object : document.objects())
            all.append(object.get());
        const std::unique_ptr<QMimeData> copied = Vorn::Clipboard::objectsToMimeData(all);
        ASSERT_TRUE(copied);
        const QByteArray payload = copied->data(Vorn::Clipboard::mimeType());
        corpusSeedsWrite("ClipboardPaste", "reference-objects.json", QByteArray(1, '\0') + payload);
        QList<Vorn::DocumentObject *> few = all.mid(0, 12);
        const std::unique_ptr<QMimeData> some = Vorn::Clipboard::objectsToMimeData(few);
        if (some)
            corpusSeedsWrite("ClipboardPaste", "few-objects.json",
                             QByteArray(1, '\2') + some->data(Vorn::Clipboard::mimeType()));
    }
}
