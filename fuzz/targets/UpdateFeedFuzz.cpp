// The release feed: JSON from the network.

#include "FuzzSupport.h"
#include "FuzzTarget.h"

#include "app/services/UpdateFeed.h"

#include <QVersionNumber>

VORN_FUZZ_TARGET(UpdateFeed)
{
    VornFuzz::ensureApplication();
    const Vorn::UpdateRelease release = Vorn::parseUpdateFeed(VornFuzz::inputBytes(data, size));
    // What the checker does with it: compare versions, show the size.
    (void)(QVersionNumber::fromString(release.version) > QVersionNumber(1, 2, 0));
    if (release.sizeBytes > 0)
        (void)QString::number(double(release.sizeBytes) / 1000000.0, 'f', 1);
    return 0;
}
