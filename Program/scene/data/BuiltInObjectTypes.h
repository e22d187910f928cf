#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Vorn {

// BuiltInObjectType: one equipment or venue type the program knows by name,
// with its production category and its (always opaque) ARGB colour.
struct BuiltInObjectType
{
    QString name;     // compared exactly
    QString category; // one of objectTypeCategories()
    quint32 colour = 0;
};

// A new copy of the thirty built-in types in library order.
std::vector<BuiltInObjectType> buildBuiltInObjectTypes();
// The one shared table, built on first use; never changes afterwards.
const std::vector<BuiltInObjectType> &builtInObjectTypes();
// "Lighting", "Rigging", "Audio", "Video", "Staging".
QStringList objectTypeCategories();
// The colour of the type of exactly that name; 0 when there is none.
quint32 builtInTypeColour(const QString &name);
// The category of the type of exactly that name; a null string when there is none.
QString builtInTypeCategory(const QString &name);
// The colour of a category of exactly that name; 0 for any other text.
quint32 categoryColour(const QString &category);

} // namespace Vorn
