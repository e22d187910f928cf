#include "app/PublishLibraryMode.h"

#include "app/HeadlessArguments.h"
#include "app/HeadlessModes.h"
#include "library/LibraryPublishing.h"

namespace Vorn {

void registerPublishLibraryMode()
{
    registerHeadlessMode(QStringLiteral("--publish-library"), [](const QStringList &arguments) {
        bool isNumber = false;
        const qint64 version = optionValue(arguments, QStringLiteral("--catalog-version")).toLongLong(&isNumber);
        return runPublishLibrary(optionValueUnlessFlag(arguments, QStringLiteral("--publish-library")),
                                 optionValueUnlessFlag(arguments, QStringLiteral("--out")), isNumber ? version : 0);
    });
}

} // namespace Vorn
