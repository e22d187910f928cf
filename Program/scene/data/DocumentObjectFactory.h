#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace Vorn {

class DocumentObject;

// DocumentObjectFactory: the process-wide registry from type name to creator,
// filled once at start-up and only read afterwards (so no lock is taken). Type
// names are the persistent keys of stored objects and compare case-sensitively.
class DocumentObjectFactory
{
public:
    using Creator = std::function<DocumentObject *()>;

    static void registerType(const QString &typeName, Creator creator);
    // A new parentless object with its constructor defaults, owned by the caller;
    // null with a warning for a name that is not registered.
    static DocumentObject *create(const QString &typeName);
    // The creator of typeName (empty when it is not registered), for a caller that
    // makes many objects of one type and looks the name up once.
    static Creator creatorOf(const QString &typeName);
    static QStringList registeredTypes();

    template <typename T>
    static void registerClass(const QString &typeName)
    {
        registerType(typeName, [] { return static_cast<DocumentObject *>(new T()); });
    }

private:
    DocumentObjectFactory() = delete;
};

} // namespace Vorn
