#pragma once

#include <QByteArray>
#include <QString>

namespace Vorn {

// UpdateRelease: what a release feed offers: the version, the installer's
// address, its SHA-256 digest (hex) and its size in bytes (0 when unknown).
struct UpdateRelease
{
    QString version;
    QString url;
    QString sha256;
    qint64 sizeBytes = 0;
};

// parseUpdateFeed: the release of a feed body (JSON from the network, so
// anything at all). A key of the wrong type reads as the empty string, or 0
// for "sizeBytes"; so does a size that is no whole number of bytes a 64-bit
// integer holds. A body that is not a JSON object reads as one without keys.
UpdateRelease parseUpdateFeed(const QByteArray &body);

} // namespace Vorn
