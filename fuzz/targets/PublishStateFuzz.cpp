// The publish state file beside a catalog bundle: JSON that anyone with
// access to the staging folder may have changed. Whatever it holds must read
// without fault, and what the reader keeps must survive being written and
// read again unchanged.

#include "FuzzSupport.h"
#include "FuzzTarget.h"

#include "library/PublishState.h"

#include <QTemporaryDir>

VORN_FUZZ_TARGET(PublishState)
{
    int format = -1;
    const Vorn::PublishState state = Vorn::parsePublishState(VornFuzz::inputBytes(data, size), &format);
    if (format == -1)
        __builtin_trap();
    static QTemporaryDir folder;
    if (!folder.isValid() || !Vorn::writePublishState(QDir(folder.path()), state, nullptr))
        return 0;
    int again = 0;
    const Vorn::PublishState back = Vorn::readPublishState(QDir(folder.path()), &again);
    if (again != 2 || back.size() != state.size())
        __builtin_trap();
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        const auto found = back.constFind(it.key());
        if (found == back.cend() || found->mod != it->mod || found->size != it->size || found->rel != it->rel
            || found->sha != it->sha)
            __builtin_trap();
    }
    return 0;
}
