#include "scene/data/FieldContext.h"

#include "scene/data/Attribute.h"
#include "scene/data/Document.h"
#include "scene/data/FieldAccess.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/ProjectInfo.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace Vorn {
namespace {

struct FieldContextLabel
{
    const char *key;
    const char *label;
};

constexpr FieldContextLabel kFieldContextLabels[] = {
    {"sheet.name", "Sheet Name"},         {"sheet.number", "Sheet Number"},
    {"sheet.count", "Sheet Count"},       {"sheet.size", "Sheet Size"},
    {"sheet.scale", "Scale"},             {"project.name", "Project Name"},
    {"project.client", "Client"},         {"project.venue", "Venue"},
    {"project.drawnBy", "Drawn By"},      {"project.checkedBy", "Checked By"},
    {"project.company", "Company"},       {"date", "Date"},
    {"file.name", "File Name"},           {"revision", "Revision"},
};

const QString kFieldContextProjectPrefix = QStringLiteral("project.");
const QString kFieldContextObjectPrefix = QStringLiteral("object.");

// The custom project field whose name matches `name` in any letter case.
const ProjectInfo::CustomField *fieldContextCustomField(const QList<ProjectInfo::CustomField> &fields,
                                                        const QString &name)
{
    for (const ProjectInfo::CustomField &field : fields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

QString fieldContextSheetScale(const FieldContext &context)
{
    if (!context.document || !context.sheet)
        return QString();
    for (const auto &owned : context.document->objects()) {
        const auto *scene = qobject_cast<const GeneralSceneDescription *>(owned.get());
        if (!scene || scene->paperSetupAttribute().target() != context.sheet)
            continue;
        for (const DocumentObject *member : scene->objectsAttribute().targets()) {
            if (!member || member->typeName() != QLatin1String("Viewport"))
                continue;
            const Attribute *scaleAttr = member->attribute(QStringLiteral("SourceScale"));
            const double s = scaleAttr ? scaleAttr->value().toDouble() : 0.0;
            if (!(s > 0.0) || !std::isfinite(s))
                return QString();
            const double r = std::round(s);
            if (std::abs(s - r) * 1e12 <= std::min(std::abs(s), std::abs(r)))
                return QStringLiteral("1:%1").arg(QString::number(qint64(r)));
            return QStringLiteral("1:%1").arg(QString::number(s, 'g', 4));
        }
        return QString();
    }
    return QString();
}

QString fieldContextSheetSize(PaperProperties &paper)
{
    const int size = paper.paperSizeAttribute().get();
    if (size == PaperProperties::Custom) {
        return QStringLiteral("%1 \u00d7 %2 mm")
            .arg(QString::number(paper.widthMillimetres(), 'g', 4), QString::number(paper.heightMillimetres(), 'g', 4));
    }
    const QString orientation = paper.orientationAttribute().get() == 1 ? QStringLiteral("Landscape")
                                                                         : QStringLiteral("Portrait");
    return PaperProperties::paperSizeName(unsigned(size)) + QLatin1Char(' ') + orientation;
}

// The raw value of a key; `known` is false for a key outside the vocabulary.
QString fieldContextRawValue(const QString &key, const FieldContext &context, bool *known)
{
    *known = true;
    Document *document = context.document;
    PaperProperties *sheet = context.sheet;

    if (key == QLatin1String("sheet.name"))
        return sheet ? sheet->label() : QString();
    if (key == QLatin1String("sheet.number")) {
        if (!document || !sheet)
            return QString();
        const qsizetype index = PaperProperties::findAll(document).indexOf(sheet);
        return index < 0 ? QString() : QString::number(index + 1);
    }
    if (key == QLatin1String("sheet.count"))
        return document ? QString::number(PaperProperties::findAll(document).size()) : QString();
    if (key == QLatin1String("sheet.size"))
        return sheet ? fieldContextSheetSize(*sheet) : QString();
    if (key == QLatin1String("sheet.scale"))
        return fieldContextSheetScale(context);
    if (key == QLatin1String("date"))
        return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    if (key == QLatin1String("file.name"))
        return context.fileName;

    ProjectInfo *project = ProjectInfo::find(document);
    if (key == QLatin1String("revision"))
        return project ? project->revisionAttribute().get() : QString();
    if (key.startsWith(kFieldContextProjectPrefix)) {
        const QString name = key.mid(kFieldContextProjectPrefix.size());
        AttributeString *builtIn = nullptr;
        if (project) {
            if (name == QLatin1String("name"))
                builtIn = &project->projectNameAttribute();
            else if (name == QLatin1String("client"))
                builtIn = &project->clientAttribute();
            else if (name == QLatin1String("venue"))
                builtIn = &project->venueAttribute();
            else if (name == QLatin1String("drawnBy"))
                builtIn = &project->drawnByAttribute();
            else if (name == QLatin1String("checkedBy"))
                builtIn = &project->checkedByAttribute();
            else if (name == QLatin1String("company"))
                builtIn = &project->companyAttribute();
        }
        if (builtIn)
            return builtIn->get();
        const bool builtInName = name == QLatin1String("name") || name == QLatin1String("client")
            || name == QLatin1String("venue") || name == QLatin1String("drawnBy")
            || name == QLatin1String("checkedBy") || name == QLatin1String("company");
        if (builtInName)
            return QString(); // known even without project information
        if (project) {
            const QList<ProjectInfo::CustomField> fields = project->customFields();
            if (const ProjectInfo::CustomField *field = fieldContextCustomField(fields, name))
                return field->second;
        }
        *known = false;
        return QString();
    }
    if (key.startsWith(kFieldContextObjectPrefix)) {
        const QString fieldKey = key.mid(kFieldContextObjectPrefix.size());
        if (context.object && !fieldKey.isEmpty())
            return fieldDisplayText(context.object, fieldKey);
        *known = false;
        return QString();
    }
    *known = false;
    return QString();
}

} // namespace

QString resolveFieldKey(const QString &key, const FieldContext &context, bool emptyUnresolved)
{
    bool known = false;
    const QString value = fieldContextRawValue(key, context, &known);
    if (key == QLatin1String("date"))
        return value;
    if (known && !value.isEmpty())
        return value;
    if (emptyUnresolved)
        return QString();
    return fieldPlaceholderLabel(key, context.document);
}

QString fieldPlaceholderLabel(const QString &key, const Document *document)
{
    for (const FieldContextLabel &entry : kFieldContextLabels) {
        if (key == QLatin1String(entry.key))
            return QString::fromLatin1(entry.label);
    }
    if (key.startsWith(kFieldContextProjectPrefix)) {
        if (const ProjectInfo *project = ProjectInfo::find(document)) {
            const QList<ProjectInfo::CustomField> fields = project->customFields();
            if (const ProjectInfo::CustomField *field
                = fieldContextCustomField(fields, key.mid(kFieldContextProjectPrefix.size())))
                return field->first;
        }
    }

    const QString part = key.mid(key.lastIndexOf(QLatin1Char('.')) + 1);
    if (part.isEmpty())
        return key;
    if (part.contains(QLatin1Char(' ')))
        return part;
    QString label;
    label.reserve(part.size() + 4);
    label.append(part.at(0).toUpper());
    for (qsizetype i = 1; i < part.size(); ++i) {
        if (part.at(i).isUpper())
            label.append(QLatin1Char(' '));
        label.append(part.at(i));
    }
    return label;
}

} // namespace Vorn
