#include "devtools/selftests/StoreRoundtrip.h"

#include "devtools/selftests/SelfTestOutput.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObject.h"
#include "store/DocumentStore.h"

#include <QDir>
#include <QHash>
#include <QTemporaryFile>
#include <QVariantMap>

#include <memory>

namespace Vorn {

namespace {

// storeRoundtripFirstDifference: the first key of the reloaded map, in key
// order, whose value differs from the snapshot's (an absent key reads as an
// invalid value); empty when there is none.
QString storeRoundtripFirstDifference(const QVariantMap &before, const QVariantMap &after)
{
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (before.value(it.key()) != it.value())
            return it.key();
    }
    return {};
}

} // namespace

int runStoreRoundtrip(const QString &path)
{
    auto first = std::make_unique<Document>();
    {
        DocumentStore store;
        if (!store.open(path) || !store.load(first.get(), true, true)) {
            printLine(QStringLiteral("store-roundtrip: cannot load %1 (%2)").arg(path, store.lastError()));
            return 1;
        }
    }
    QHash<QString, QVariantMap> snapshot;
    for (const auto &object : first->objects())
        snapshot.insert(object->id().toString(), object->values());

    QTemporaryFile temporary(QDir::tempPath() + QStringLiteral("/vorn-roundtrip-XXXXXX.VORN"));
    temporary.setAutoRemove(true);
    if (!temporary.open()) {
        printLine(QStringLiteral("store-roundtrip: cannot create temp file"));
        return 1;
    }
    const QString temporaryPath = temporary.fileName();
    temporary.close();
    {
        DocumentStore store;
        if (!store.open(temporaryPath) || !store.save(first.get())) {
            printLine(QStringLiteral("store-roundtrip: save failed (%1)").arg(store.lastError()));
            return 1;
        }
    }
    auto second = std::make_unique<Document>();
    {
        DocumentStore store;
        if (!store.open(temporaryPath) || !store.load(second.get(), true, true)) {
            printLine(QStringLiteral("store-roundtrip: reload failed (%1)").arg(store.lastError()));
            return 1;
        }
    }
    const qsizetype reloaded = qsizetype(second->objects().size());
    if (reloaded != snapshot.size()) {
        printLine(QStringLiteral("store-roundtrip: MISMATCH object count %1 -> %2").arg(snapshot.size()).arg(reloaded));
        return 5;
    }
    int differences = 0;
    for (const auto &object : second->objects()) {
        const QString id = object->id().toString();
        const auto found = snapshot.constFind(id);
        if (found == snapshot.constEnd()) {
            if (differences < 10)
                printLine(QStringLiteral("store-roundtrip: MISSING id %1").arg(id));
            ++differences;
            continue;
        }
        const QVariantMap values = object->values();
        if (values == *found)
            continue;
        if (differences < 10) {
            printLine(QStringLiteral("store-roundtrip: PROP MISMATCH id %1 type %2").arg(id, object->typeName()));
            const QString key = storeRoundtripFirstDifference(*found, values);
            if (!key.isEmpty())
                printLine(QStringLiteral("    key '%1': %2  ->  %3")
                              .arg(key, found->value(key).toString(), values.value(key).toString()));
        }
        ++differences;
    }
    if (differences == 0) {
        printLine(QStringLiteral("store-roundtrip: OK \u2014 %1 objects identical across CBOR save/load")
                      .arg(snapshot.size()));
        return 0;
    }
    printLine(QStringLiteral("store-roundtrip: FAIL \u2014 %1/%2 objects differ").arg(differences).arg(snapshot.size()));
    return 5;
}

} // namespace Vorn
