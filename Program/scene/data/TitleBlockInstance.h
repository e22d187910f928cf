#pragma once

#include "scene/data/CompositeObject.h"

#include <QString>

namespace Vorn {

// TitleBlockInstance: the title block one sheet shows, generated from a
// title-block layout: a rebuild throws its children away and generates them
// from the layout's slots and parts for the sheet. This is the object as far
// as views need it (its links, overrides, render mode and the sheet tokens it
// was last built for); generating the parts into slots belongs to the title
// block engine, which installs itself through rebuildHook.
class TitleBlockInstance : public CompositeObject
{
    Q_OBJECT

public:
    // RebuildHook: generates the children for the layout and sheet (the
    // instance's children are already cleared, `rebuilding` is set).
    using RebuildHook = void (*)(TitleBlockInstance &instance, Document &document, const QString &fileName);
    static RebuildHook &rebuildHook();

    TitleBlockInstance();
    ~TitleBlockInstance() override;

    QString typeName() const override;

    // rebuild: clears the children and, with a layout and a sheet, generates
    // them anew and records the sheet tokens; nothing while a rebuild runs or
    // without a document.
    void rebuild(Document *document, const QString &fileName);
    // sheetTokenValues: "sheet.number|sheet.count|sheet.scale" resolved for
    // print; empty without a document or a sheet.
    QString sheetTokenValues(Document *document) const;
    void clearChildren(Document *document);

    bool isRebuilding() const { return m_rebuilding; }
    QString sheetSignature() const { return m_sheetSignature; }

    AttributeLink &layoutLink() { return m_layoutLink; }
    AttributeLink &sheetLink() { return m_sheetLink; }
    AttributeInt &renderModeAttribute() { return m_renderMode; }
    AttributeStringList &overrideTokensAttribute() { return m_overrideTokens; }
    AttributeStringList &overrideValuesAttribute() { return m_overrideValues; }
    AttributeStringList &warningsAttribute() { return m_warnings; }
    const AttributeLink &layoutLink() const { return m_layoutLink; }
    const AttributeLink &sheetLink() const { return m_sheetLink; }
    const AttributeInt &renderModeAttribute() const { return m_renderMode; }
    const AttributeStringList &overrideTokensAttribute() const { return m_overrideTokens; }
    const AttributeStringList &overrideValuesAttribute() const { return m_overrideValues; }

private:
    AttributeLink m_layoutLink;
    AttributeLink m_sheetLink;
    AttributeInt m_renderMode;
    AttributeStringList m_overrideTokens;
    AttributeStringList m_overrideValues;
    AttributeStringList m_warnings;
    AttributeStringList m_usedTokens;
    bool m_rebuilding = false;
    QString m_sheetSignature;
};

} // namespace Vorn
