#include "app/GdtfLibraryModes.h"

#include "app/HeadlessArguments.h"
#include "app/HeadlessModes.h"
#include "io/gdtf/fixture/GdtfBatchImport.h"

namespace Vorn {

void registerGdtfLibraryModes()
{
    registerHeadlessMode(QStringLiteral("--gdtf-to-library"), [](const QStringList &arguments) {
        bool isNumber = false;
        const int jobs = optionValueUnlessFlag(arguments, QStringLiteral("--jobs")).toInt(&isNumber);
        return importGdtfFolder(optionValueUnlessFlag(arguments, QStringLiteral("--gdtf-to-library")),
                                optionValueUnlessFlag(arguments, QStringLiteral("--out-db")), isNumber ? jobs : 0);
    });
    registerHeadlessMode(QStringLiteral("--refresh-thumbnails"), [](const QStringList &arguments) {
        return refreshGdtfThumbnails(optionValueUnlessFlag(arguments, QStringLiteral("--refresh-thumbnails")));
    });
}

} // namespace Vorn
