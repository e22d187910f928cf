#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace Vorn {

// MessageDetail: what the detail dialog of a status message explains: a title,
// an explanation, steps that solve the problem and a how-to.
struct MessageDetail
{
    QString title;
    QString explanation;
    QStringList steps;
    QString howTo;
};

// The catalogue of details by key, built on first use.
const QHash<QString, MessageDetail> &messageDetailCatalog();
// The record of a key; an all-empty record for an empty or unknown key.
MessageDetail findMessageDetail(const QString &key);

} // namespace Vorn
