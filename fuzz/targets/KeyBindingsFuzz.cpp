// keybindings.json: the user's own file, applied over the defaults at start.

#include "FuzzSupport.h"
#include "FuzzTarget.h"

#include "render2d/KeybindingsManager.h"

VORN_FUZZ_TARGET(KeyBindings)
{
    VornFuzz::ensureApplication();
    const QString path = VornFuzz::scratchPath(QStringLiteral("keybindings.json"));
    if (!VornFuzz::writeFile(path, VornFuzz::inputBytes(data, size)))
        return 0;
    const Vorn::KeybindingsManager manager(path);
    for (const Vorn::KeybindingsManager::Group &group : Vorn::KeybindingsManager::defaultTable()) {
        for (const Vorn::KeybindingsManager::Entry &entry : group.entries) {
            for (const QKeySequence &sequence : manager.shortcuts(entry.id))
                (void)sequence.toString(QKeySequence::NativeText);
        }
    }
    return 0;
}
