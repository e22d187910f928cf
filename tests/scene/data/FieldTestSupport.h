#pragma once

// Helpers for the field access, token, row and data tag style tests: placed
// objects that carry the seed catalog's real schemas, and a scope that fixes the
// display length unit without touching the user's real settings.

#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneUnits.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace Vorn::Testing {

// A scene object of the seed type `typeName` (created in the document when
// missing) with the type's fields as dynamic attributes, the way placement gives
// equipment its fields. Added outside any transaction.
template <typename T = SceneObject>
T *addSeedObject(Document &doc, const QString &typeName, const QString &label)
{
    ObjectType *type = ensureObjectType(&doc, typeName);
    auto owned = std::make_unique<T>();
    owned->labelAttribute().set(label);
    if (type) {
        owned->applySchema(type->attributeSchema());
        owned->objectTypeLink().set(type);
    }
    T *raw = owned.get();
    doc.addObject(std::move(owned));
    return raw;
}

// DisplayUnitScope: sets the application's display unit for the scope's life and
// puts the previous one back; the setting is saved into a temporary store.
class DisplayUnitScope
{
public:
    explicit DisplayUnitScope(int unit)
    {
        QStandardPaths::setTestModeEnabled(true);
        m_organisation = QCoreApplication::organizationName();
        m_application = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationName(QStringLiteral("VornFieldTests"));
        QCoreApplication::setApplicationName(QStringLiteral("FieldTests"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        m_previous = SceneUnits::instance().unit();
        SceneUnits::instance().setUnit(unit);
    }
    ~DisplayUnitScope()
    {
        SceneUnits::instance().setUnit(m_previous);
        QCoreApplication::setOrganizationName(m_organisation);
        QCoreApplication::setApplicationName(m_application);
    }
    DisplayUnitScope(const DisplayUnitScope &) = delete;
    DisplayUnitScope &operator=(const DisplayUnitScope &) = delete;

private:
    QTemporaryDir m_dir;
    QString m_organisation;
    QString m_application;
    int m_previous = 0;
};

} // namespace Vorn::Testing
