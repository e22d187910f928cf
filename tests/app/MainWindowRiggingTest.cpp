// The rigging and equipment tools in the real main window, driven as a user
// drives them: the tool found with Find Tool opens its library picker by
// itself, a choice typed into the picker arms the tool, clicks on the canvas
// place fixtures (hung on the pipe under the cursor) and speaker arrays as one
// undo step each; a fixture of the cloud catalog is downloaded before its
// ghost is made, and a failed download is told once; Tools > Rescale rescales
// the selection about its centre; an asset chosen for placing arms the
// place-actor tool.

#include "MainWindowDriver.h"
#include "library/CatalogTestServer.h"

#include "library/FixturePickerPopup.h"
#include "library/CatalogPickerPopup.h"
#include "library/LibraryAssetJson.h"
#include "library/LibrarySource.h"
#include "library/LibrarySourceRegistry.h"
#include "render2d/canvas/CanvasCommandServices.h"
#include "ops/RigHanging.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SpeakerArrayObject.h"
#include "scene/data/SpeakerProfile.h"
#include "tools/rigging/DataTagsToolNotifier.h"
#include "tools/rigging/LightingDeviceTool.h"
#include "tools/rigging/SpeakerArrayTool.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/ToolSearchPopup.h"

#include <QCborMap>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QSettings>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A library whose fixtures are placed by its import, as the user library's
// are: one lighting device at the placement point per import.
class MainWindowRiggingSource : public Vorn::PlacingLibrarySource
{
public:
    MainWindowRiggingSource(const QString &id, bool importing)
        : m_id(id)
        , m_importing(importing)
    {
    }

    void add(const QString &itemId, const QString &kind, const QString &name, const QString &folder,
             const QString &json = QString())
    {
        Vorn::LibraryItem item;
        item.id = itemId;
        item.sourceId = m_id;
        item.kind = kind;
        item.name = name;
        item.folder = folder;
        m_items.append(item);
        m_json.insert(itemId, json);
    }

    QString id() const override { return m_id; }
    QString displayName() const override { return m_id; }
    QStringList folders() const override { return {QStringLiteral("Generic"), QStringLiteral("Audio")}; }
    QList<Vorn::LibraryItem> items(const QString &folder) const override
    {
        QList<Vorn::LibraryItem> inFolder;
        for (const Vorn::LibraryItem &item : m_items) {
            if (item.folder == folder)
                inFolder.append(item);
        }
        return inFolder;
    }
    QString geometryJson(const QString &itemId) const override { return m_json.value(itemId); }
    bool requiresImport() const override { return m_importing; }
    bool importItem(const QString &itemId, Vorn::Document *document) override
    {
        if (!m_json.contains(itemId) || !document)
            return false;
        auto *device = document->createObject<Vorn::LightingDevice>();
        device->locationAttribute().set(placementPoint().x(), placementPoint().y(), 0.0);
        ++imports;
        return true;
    }

    int imports = 0;

private:
    QString m_id;
    bool m_importing = false;
    QList<Vorn::LibraryItem> m_items;
    QHash<QString, QString> m_json;
};

QString mainWindowRiggingSpeaker(const QString &name, Vorn::SpeakerCabinetKind kind, const QString &family,
                                 bool flyable = true)
{
    Vorn::SpeakerProfile profile;
    profile.name = name;
    profile.cabinetKind = kind;
    profile.family = family;
    profile.flyable = flyable;
    profile.splayAngles = {0.0, 2.0, 4.0};
    return Vorn::SpeakerProfile::toJson(profile);
}

QStringList mainWindowRiggingRows(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

class MainWindowRigging : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(driver.startWithNewDocument());
        library.add(QStringLiteral("wash"), QStringLiteral("Lighting Device"), QStringLiteral("Wash Zoom 19"),
                    QStringLiteral("Generic"), QStringLiteral("{}"));
        library.add(QStringLiteral("spot"), QStringLiteral("Lighting Device"), QStringLiteral("Profile Spot"),
                    QString(), QStringLiteral("{}"));
        library.add(QStringLiteral("deck"), QStringLiteral("Stage Deck"), QStringLiteral("Wash Deck"), QString());
        using Kind = Vorn::SpeakerCabinetKind;
        const QString audio = QStringLiteral("Audio");
        library.add(QStringLiteral("la12"), QStringLiteral("Speaker"), QStringLiteral("LA12"), audio,
                    mainWindowRiggingSpeaker(QStringLiteral("LA12"), Kind::LineArray, QStringLiteral("LA")));
        library.add(QStringLiteral("sub"), QStringLiteral("Speaker"), QStringLiteral("Sub18 Flown"), audio,
                    mainWindowRiggingSpeaker(QStringLiteral("Sub18 Flown"), Kind::Subwoofer, QStringLiteral("LA")));
        library.add(QStringLiteral("groundsub"), QStringLiteral("Speaker"), QStringLiteral("Sub18 Ground"), audio,
                    mainWindowRiggingSpeaker(QStringLiteral("Sub18 Ground"), Kind::Subwoofer, QStringLiteral("LA"), false));
        library.add(QStringLiteral("ps8"), QStringLiteral("Speaker"), QStringLiteral("PS8"), audio,
                    mainWindowRiggingSpeaker(QStringLiteral("PS8"), Kind::PointSource, QString()));
        library.add(QStringLiteral("otherbar"), QStringLiteral("Speaker"), QStringLiteral("la Flybar"), audio,
                    mainWindowRiggingSpeaker(QStringLiteral("la Flybar"), Kind::Flybar, QStringLiteral("la")));
        library.add(QStringLiteral("bar"), QStringLiteral("Speaker"), QStringLiteral("LA Flybar"), audio,
                    mainWindowRiggingSpeaker(QStringLiteral("LA Flybar"), Kind::Flybar, QStringLiteral("LA")));
        library.add(QStringLiteral("broken"), QStringLiteral("Speaker"), QStringLiteral("Broken"), audio,
                    QStringLiteral("not json"));
        // The document's own assets are never offered by the pickers.
        own.add(QStringLiteral("mine"), QStringLiteral("Lighting Device"), QStringLiteral("Wash In Document"),
                QString(), QStringLiteral("{}"));
        // The test's library stands in for the user library the window opened.
        Vorn::LibrarySourceRegistry *registry = driver.window->librarySources();
        if (Vorn::LibrarySource *userLibrary = registry->sourceById(QStringLiteral("global")))
            registry->removeSource(userLibrary);
        registry->addSource(&own);
        registry->addSource(&library);
    }

    Vorn::Document *document() const { return driver.document(); }
    int steps() const { return int(document()->undoTexts().size()); }

    // Find Tool, the name typed, Return.
    void chooseTool(const QString &name)
    {
        ASSERT_TRUE(driver.chooseToolBySearch(name));
    }

    // The picker of that type once it is up.
    template <typename Popup>
    Popup *shownPicker()
    {
        Popup *shown = nullptr;
        QTest::qWaitFor(
            [&] {
                for (Popup *popup : driver.window->findChildren<Popup *>()) {
                    if (popup->isVisible())
                        shown = popup;
                }
                return shown != nullptr;
            },
            3000);
        return shown;
    }

    // A pipe through the middle of the view, along x, a third of its width.
    Vorn::RigMemberObject *pipeAcrossTheView()
    {
        const QPointF centre = driver.world(QPoint(driver.view()->width() / 2, driver.view()->height() / 2));
        const double length =
            driver.world(QPoint(driver.view()->width() * 2 / 3, 0)).x() - driver.world(QPoint(driver.view()->width() / 3, 0)).x();
        document()->openTransaction(QStringLiteral("Add Pipe"));
        Vorn::ObjectType *type = Vorn::ensureObjectType(document(), QStringLiteral("Lighting Position (Pipe)"));
        auto *equipment = document()->createObject<Vorn::EquipmentObject>(nullptr, type);
        Vorn::applyTypeSchema(equipment, type);
        equipment->setNumberParameter(QStringLiteral("length"), length);
        Vorn::RigMemberObject *pipe =
            Vorn::RigMemberObject::createStraightTruss(document(), equipment, {centre.x(), centre.y(), 50000.0}, 0.0);
        document()->commitTransaction();
        driver.settle();
        return pipe;
    }

    AppTest::MainWindowDriver driver;
    MainWindowRiggingSource own{QStringLiteral("document"), false};
    MainWindowRiggingSource library{QStringLiteral("global"), true};
};

} // namespace

TEST_F(MainWindowRigging, FixturesFromThePickerArePlacedOneStepEachAndHungOnThePipe)
{
    Vorn::RigMemberObject *pipe = pipeAcrossTheView();
    ASSERT_NE(pipe, nullptr);
    ASSERT_EQ(pipe->memberKind(), Vorn::RigMemberKind::Pipe);
    const int before = steps();
    chooseTool(QStringLiteral("Lighting Device"));

    auto *picker = shownPicker<Vorn::FixturePickerPopup>();
    ASSERT_NE(picker, nullptr) << "the tool without a fixture asks for one as it starts";
    EXPECT_EQ(mainWindowRiggingRows(picker->resultList()), (QStringList{QStringLiteral("Profile Spot"),
                                                                       QStringLiteral("Wash Zoom 19")}));
    QTest::keyClicks(picker->searchField(), QStringLiteral("wash"));
    EXPECT_EQ(mainWindowRiggingRows(picker->resultList()), QStringList{QStringLiteral("Wash Zoom 19")});
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());

    auto *tool = qobject_cast<Vorn::LightingDeviceTool *>(driver.window->activeTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->fixtureItemId(), QStringLiteral("wash"));
    EXPECT_EQ(tool->fixtureName(), QStringLiteral("Wash Zoom 19"));
    EXPECT_EQ(driver.window->statusOverlay()->shownText(), QStringLiteral("Fixture: Wash Zoom 19 \u2014 click to place"));
    ASSERT_NE(tool->ghost(), nullptr) << "the chosen fixture follows the cursor";
    EXPECT_EQ(AppTest::objectsOf<Vorn::LightingDevice>(document()).size(), 1);
    EXPECT_EQ(steps(), before) << "the ghost is no undo step";

    // Off the pipe: placed where clicked, hanging on nothing.
    const QPoint free(driver.view()->width() / 2, driver.view()->height() / 5);
    driver.hover(free);
    driver.click(free);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(document()->undoText(), QStringLiteral("Place Fixture"));
    const QList<Vorn::LightingDevice *> afterFirst = AppTest::objectsOf<Vorn::LightingDevice>(document());
    ASSERT_EQ(afterFirst.size(), 2) << "the placed fixture and the next ghost";
    Vorn::LightingDevice *first = afterFirst.first();
    EXPECT_NEAR(first->locationAttribute().get().x, driver.world(free).x(), 1.0);
    EXPECT_NEAR(first->locationAttribute().get().y, driver.world(free).y(), 1.0);
    EXPECT_FALSE(Vorn::Ops::hostOf(document(), first).valid);

    // Over the pipe: hung on it.
    const QPoint onPipe = driver.pixel(QPointF(pipe->locationAttribute().get().x + 500, pipe->locationAttribute().get().y))
        + QPoint(0, 2);
    driver.hover(onPipe);
    EXPECT_TRUE(tool->isSnapped());
    Vorn::SceneObject *hung = tool->ghost();
    const Vorn::UniqueId hungId = hung->id();
    driver.click(onPipe);
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(document()->undoText(), QStringLiteral("Place Fixture"));
    const Vorn::Ops::HangInfo hang = Vorn::Ops::hostOf(document(), hung);
    EXPECT_TRUE(hang.valid);
    EXPECT_EQ(hang.member, pipe);
    EXPECT_EQ(library.imports, 3) << "one import per ghost, none for placing";

    // One undo takes the hung fixture away; another tool takes the ghost.
    driver.chooseMenu({QStringLiteral("Edit"), QStringLiteral("Undo")});
    EXPECT_EQ(document()->findObject(hungId), nullptr);
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    EXPECT_EQ(AppTest::objectsOf<Vorn::LightingDevice>(document()).size(), 1) << "only the first placed fixture";
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(MainWindowRigging, SpeakerPickersOfferWhatTheToolTakesAndTheArrayGetsTheFamilyFlybar)
{
    chooseTool(QStringLiteral("Speaker Array"));
    auto *picker = shownPicker<Vorn::CatalogPickerPopup>();
    ASSERT_NE(picker, nullptr) << "the tool without a cabinet asks for one as it starts";
    EXPECT_EQ(mainWindowRiggingRows(picker->resultList()),
              (QStringList{QStringLiteral("LA12"), QStringLiteral("Sub18 Flown")}));
    QTest::keyClicks(picker->searchField(), QStringLiteral("la12"));
    QTest::keyClick(picker->searchField(), Qt::Key_Return);

    auto *array = qobject_cast<Vorn::SpeakerArrayTool *>(driver.window->activeTool());
    ASSERT_NE(array, nullptr);
    ASSERT_TRUE(array->profile().has_value());
    EXPECT_EQ(array->profile()->name, QStringLiteral("LA12"));
    ASSERT_TRUE(array->flybarProfile().has_value()) << "the flybar of the same family, letter case and all";
    EXPECT_EQ(array->flybarProfile()->name, QStringLiteral("LA Flybar"));
    EXPECT_EQ(driver.window->statusOverlay()->shownText(), QStringLiteral("Speaker: LA12 \u2014 click to place"));

    const int before = steps();
    const QPoint at(driver.view()->width() / 2, driver.view()->height() / 2);
    driver.hover(at);
    driver.click(at);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(document()->undoText(), QStringLiteral("Place Speaker Array"));
    EXPECT_EQ(AppTest::objectsOf<Vorn::SpeakerArrayObject>(document()).size(), 1);

    // The plain speaker tool takes every readable cabinet.
    chooseTool(QStringLiteral("Speaker"));
    picker = shownPicker<Vorn::CatalogPickerPopup>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->resultList()->count(), 6) << mainWindowRiggingRows(picker->resultList()).join(u',').toStdString();
    QTest::keyClick(picker->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(MainWindowRigging, RescaleOfTheSelectionIsAboutItsCentreInOneStep)
{
    document()->openTransaction(QStringLiteral("Add Rectangle"));
    auto *rect = document()->createObject<Vorn::RectangleObject>();
    rect->corner1Attribute().set(-2000, -1000, 0);
    rect->corner2Attribute().set(2000, 1000, 0);
    rect->locationAttribute().set(3000, 1500, 0);
    document()->commitTransaction();
    const int before = steps();

    // The rectangle picked on its edge, then halved with "Selected objects only".
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    driver.click(driver.pixel(QPointF(3000 + 2000, 1500)));
    ASSERT_EQ(driver.view()->selectedObjects().size(), 1);
    bool seen = false;
    AppTest::whenModal(
        [](QWidget *dialog) {
            for (QRadioButton *radio : dialog->findChildren<QRadioButton *>()) {
                if (radio->text() == QStringLiteral("By scale factor")
                    || radio->text() == QStringLiteral("Selected objects only"))
                    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
            }
            for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
                if (edit->placeholderText() == QStringLiteral("e.g. 2 or 0.5"))
                    QTest::keyClicks(edit, QStringLiteral("0.5"));
            }
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("Rescale"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        },
        &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Tools"), QStringLiteral("Rescale")}));
    EXPECT_TRUE(seen);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(document()->undoText(), QStringLiteral("Rescale Selection"));
    EXPECT_NEAR(rect->locationAttribute().get().x, 3000, 1e-6);
    EXPECT_NEAR(rect->locationAttribute().get().y, 1500, 1e-6);
    EXPECT_EQ(rect->scaleAttribute().get(), glm::dvec3(0.5, 0.5, 0.5));

    driver.chooseMenu({QStringLiteral("Edit"), QStringLiteral("Undo")});
    EXPECT_EQ(rect->scaleAttribute().get(), glm::dvec3(1, 1, 1));
    EXPECT_EQ(steps(), before);
}

TEST_F(MainWindowRigging, AnAssetChosenForPlacingArmsThePlaceActorTool)
{
    document()->openTransaction(QStringLiteral("Add Assets"));
    auto *chair = document()->createObject<Vorn::Asset>();
    chair->nameAttribute().set(QStringLiteral("Chair"));
    auto *style = document()->createObject<Vorn::Asset>();
    style->nameAttribute().set(QStringLiteral("Position Tag"));
    style->isDataTagStyleAttribute().set(true);
    document()->commitTransaction();

    driver.window->onActorDoubleClicked(chair);
    const QPoint at(driver.view()->width() / 3, driver.view()->height() / 3);
    driver.hover(at);
    driver.click(at);
    const QList<Vorn::Actor *> actors = AppTest::objectsOf<Vorn::Actor>(document());
    ASSERT_EQ(actors.size(), 1);
    EXPECT_EQ(actors.first()->assetDefLink().target(), chair);
    EXPECT_NEAR(actors.first()->locationAttribute().get().x, driver.world(at).x(), 1.0);
    EXPECT_EQ(document()->undoText(), QStringLiteral("Place Actor"));

    driver.window->onActorDoubleClicked(style);
    ASSERT_NE(driver.window->activeTool(), nullptr);
    EXPECT_EQ(driver.window->activeTool()->text(), QStringLiteral("Data Tags"));
    EXPECT_EQ(Vorn::DataTagsToolNotifier::activeStyleId(), style->id());
    EXPECT_EQ(driver.window->statusOverlay()->shownText(),
              QStringLiteral("Data tag style \"Position Tag\" is active for the Data Tags tool."));
}

// The canvas's "Save as Asset" service that the window installs: the
// selection becomes an asset with an actor where it stood, one undo step.
TEST_F(MainWindowRigging, SaveAsAssetMakesAnAssetWithAnActorInOneStep)
{
    document()->openTransaction(QStringLiteral("Draw"));
    QList<Vorn::SceneObject *> selection;
    for (double x : {0.0, 3000.0}) {
        auto *rect = document()->createObject<Vorn::RectangleObject>();
        rect->corner2Attribute().set(1000.0, 500.0, 0.0);
        rect->locationAttribute().set(x, 0.0, 0.0);
        selection.append(rect);
    }
    document()->commitTransaction();
    const int before = steps();
    const auto &create = Vorn::canvasCommandServices().createActorFromSelection;
    ASSERT_TRUE(create) << "the window installs the service";
    Vorn::Asset *asset = create(document(), selection);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(document()->undoText(), QStringLiteral("Create Actor from Selection"));
    const QList<Vorn::Actor *> actors = AppTest::objectsOf<Vorn::Actor>(document());
    ASSERT_EQ(actors.size(), 1);
    EXPECT_EQ(actors[0]->locationAttribute().get(), glm::dvec3(2000.0, 250.0, 0.0));
    document()->undo();
    EXPECT_TRUE(AppTest::objectsOf<Vorn::Actor>(document()).isEmpty());
}

namespace {

// A catalog entry of a lighting device whose payload is at the url.
QJsonObject mainWindowRiggingCatalogEntry(const QString &id, const QString &name, const QByteArray &payload,
                                          const QString &url)
{
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex());
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"type", "Lighting Device"},
                       {"folder", "Catalog"},
                       {"modifiedAt", 1700000000.0},
                       {"payload", QJsonObject{{"sha256", sha}, {"size", payload.size()}, {"url", url}}}};
}

} // namespace

// A fixture of the cloud catalog that is not on the machine yet is fetched
// when chosen, once however often the ghost is asked for, and its ghost
// follows the download without another click; a download that fails is told
// and the item is not asked for again.
TEST(MainWindowRiggingCatalog, CatalogFixturesAreDownloadedBeforeTheirGhost)
{
    AppTest::app();
    CatalogTestServer server;
    ASSERT_NE(server.port(), 0);
    Vorn::Document scratch;
    scratch.openTransaction(QStringLiteral("Make"));
    auto *asset = scratch.createObject<Vorn::Asset>();
    asset->nameAttribute().set(QStringLiteral("Beam 7"));
    auto *rect = scratch.createObject<Vorn::RectangleObject>();
    rect->corner2Attribute().set(300.0, 300.0, 0.0);
    rect->parentAssetLink().set(asset);
    asset->childObjectsAttribute().append(rect);
    scratch.commitTransaction();
    QCborMap payloadMap;
    payloadMap.insert(QStringLiteral("name"), QStringLiteral("Beam 7"));
    payloadMap.insert(QStringLiteral("type"), QStringLiteral("2d-object"));
    payloadMap.insert(QStringLiteral("geometry"), Vorn::serializeLibraryAsset(asset));
    const QByteArray payload = payloadMap.toCborValue().toCbor();
    server.route("/catalog/assets/beam/p.bin", payload);
    server.route("/catalog/manifest.json",
                 QJsonDocument(QJsonObject{{"version", 3},
                                           {"assets", QJsonArray{mainWindowRiggingCatalogEntry(
                                                                     "beam", "Beam 7", payload, "assets/beam/p.bin"),
                                                                 mainWindowRiggingCatalogEntry(
                                                                     "gone", "Gone 1", "x", "assets/gone/p.bin")}}})
                     .toJson());
    QSettings().setValue(QStringLiteral("Library/catalogUrl"),
                         QStringLiteral("http://127.0.0.1:%1/catalog/").arg(server.port()));
    QSettings().setValue(QStringLiteral("Library/catalogKey"), QStringLiteral("0123456789abcdef0123456789abcdef"));

    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::LibrarySource *catalog = driver.window->librarySources()->sourceById(QStringLiteral("vorn-library"));
    ASSERT_NE(catalog, nullptr);
    VORN_ASSERT_SOON(catalog->items(QStringLiteral("Catalog")).size() == 2);

    const auto choose = [&driver](const QString &name) {
        auto *picker = driver.window->findChild<Vorn::FixturePickerPopup *>();
        if (!picker || !picker->isVisible())
            return false;
        QTest::keyClicks(picker->searchField(), name);
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        driver.settle();
        return !picker->isVisible();
    };
    const auto shown = [&driver] { return driver.window->statusOverlay()->shownText(); };
    ASSERT_TRUE(driver.chooseToolBySearch(QStringLiteral("Lighting Device")));
    VORN_ASSERT_SOON(driver.window->findChild<Vorn::FixturePickerPopup *>()
                     && driver.window->findChild<Vorn::FixturePickerPopup *>()->isVisible());
    ASSERT_TRUE(choose(QStringLiteral("Beam")));
    auto *tool = qobject_cast<Vorn::LightingDeviceTool *>(driver.window->activeTool());
    ASSERT_NE(tool, nullptr);
    Q_EMIT tool->ghostRequested();
    const int steps = int(driver.document()->undoTexts().size());
    VORN_ASSERT_SOON(!AppTest::objectsOf<Vorn::Actor>(driver.document()).isEmpty());
    EXPECT_EQ(server.count("/catalog/assets/beam/p.bin"), 1) << "one download however often the ghost is asked for";
    EXPECT_EQ(int(driver.document()->undoTexts().size()), steps) << "the ghost is no undo step";

    Q_EMIT tool->fixturePickerRequested();
    ASSERT_TRUE(choose(QStringLiteral("Gone")));
    VORN_ASSERT_SOON(shown() == QStringLiteral("Couldn't download Gone 1."));
    const int asked = server.count("/catalog/assets/gone/p.bin");
    EXPECT_GE(asked, 1);
    Q_EMIT tool->ghostRequested();
    driver.settle();
    EXPECT_EQ(server.count("/catalog/assets/gone/p.bin"), asked) << "a failed item is not fetched again";
    EXPECT_EQ(shown(), QStringLiteral("Couldn't download Gone 1."));
}
