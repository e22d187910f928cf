// An MVR scene's GeneralSceneDescription.xml, as the archive holds it; what
// reads is written again and read back.

#include "FuzzTarget.h"

#include "io/mvr/MvrSceneReader.h"
#include "io/mvr/MvrSceneWriter.h"

VORN_FUZZ_TARGET(MvrSceneDescription)
{
    Vorn::MvrScene scene;
    QStringList warnings;
    if (Vorn::readSceneDescription(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)),
                                   scene, warnings)) {
        Vorn::MvrScene again;
        (void)Vorn::readSceneDescription(Vorn::writeSceneDescription(scene), again, warnings);
    }
    return 0;
}
