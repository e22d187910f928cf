// Panel presets as outside input: a ".pre" file and the legacy settings array
// are the user's own files, possibly damaged. Invariants: a written preset
// reads back; a file cut short, with a wrong magic or version, or without a
// name reads as nothing; the legacy array's declared size is believed only as
// far as its elements are there.

#include "ServicesTestSupport.h"
#include "app/services/PanelPreset.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PanelPresetTest, FileRoundTripAndDamage)
{
    ServicesTest::app();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.pre"));
    const Vorn::PanelPreset written{QStringLiteral("Front of House"), QByteArray("geometry"), QByteArray("state")};
    ASSERT_TRUE(Vorn::writePanelPresetFile(path, written));
    Vorn::PanelPreset read;
    ASSERT_TRUE(Vorn::readPanelPresetFile(path, &read));
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.state, written.state);

    const QByteArray bytes = ServicesTest::readFile(path);
    QByteArray wrongVersion = bytes;
    wrongVersion[5] = 2;
    QByteArray hugeName = bytes;
    hugeName[6] = char(0x7f); // a name length far past the end
    for (const QByteArray &damaged : {bytes.left(bytes.size() - 1), wrongVersion, hugeName, QByteArray("VRNP"),
                                      QByteArray()}) {
        Vorn::PanelPreset none;
        EXPECT_FALSE(Vorn::readPanelPreset(damaged, &none)) << damaged.toHex().constData();
        EXPECT_TRUE(none.name.isEmpty());
    }
}

TEST(PanelPresetTest, LegacyArrayReadsOnlyTheElementsThatAreThere)
{
    ServicesTest::app();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("legacy.ini"));
    ServicesTest::writeFile(path, "[panelPresets]\n1\\name=Plot\n1\\state=@ByteArray(s)\n2\\name=\n"
                                  "size=2147483647\n");
    QSettings settings(path, QSettings::IniFormat);
    const QList<Vorn::PanelPreset> presets = Vorn::readLegacyPanelPresets(settings);
    ASSERT_EQ(presets.size(), 1);
    EXPECT_EQ(presets[0].name, QStringLiteral("Plot"));
    EXPECT_EQ(presets[0].state, QByteArray("s"));
}

} // namespace
