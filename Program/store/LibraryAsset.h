#pragma once

#include <QString>

class QIcon;

namespace Vorn {

// LibraryAsset: the abstract base of every asset a DocumentAssetStore holds under
// its asset id. Held through std::shared_ptr, so two stores can share one asset
// after a merge and a caller can keep one after the store dropped it. Only the
// display name ever changes after creation.
class LibraryAsset
{
public:
    LibraryAsset(QString id, QString name);
    virtual ~LibraryAsset();
    LibraryAsset(const LibraryAsset &) = delete;
    LibraryAsset &operator=(const LibraryAsset &) = delete;

    // The kind word shown in the library ("image" for every stored payload).
    virtual QString kind() const = 0;
    // The library's icon; needs a QGuiApplication.
    virtual QIcon icon() const = 0;

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

private:
    QString m_id;
    QString m_name;
};

} // namespace Vorn
