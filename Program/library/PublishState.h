#pragma once

#include <QDir>
#include <QHash>
#include <QString>

namespace Vorn {

// The publisher's record, in ".publish-state.json" beside a catalog bundle,
// of the payload each asset had after the last successful publication and the
// asset's modification time then. It is outside input on the next run: a
// missing, unreadable or malformed file reads as an empty state.
struct PublishStateEntry
{
    qint64 mod = 0;
    QString rel; // "assets/<id>/<sha>.bin", no leading slash
    QString sha;
    qint64 size = 0;
};

using PublishState = QHash<QString, PublishStateEntry>;

// readPublishState: the state of the folder; its bundle format (0 when
// missing, not a whole number or the file is unusable) through bundleFormat.
PublishState readPublishState(const QDir &outputFolder, int *bundleFormat);
// The same, from the file's bytes.
PublishState parsePublishState(const QByteArray &json, int *bundleFormat);

// writePublishState: compact JSON with sorted keys and the current bundle
// format; the error text of writeCatalogFile on failure.
bool writePublishState(const QDir &outputFolder, const PublishState &state, QString *error);

} // namespace Vorn
