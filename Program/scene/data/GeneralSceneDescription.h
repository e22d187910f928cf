#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"

#include <QString>

namespace Vorn {

class Document;

// GeneralSceneDescription: a container of objects through its "Objects" link
// list. Without a resolved "PaperSetup" it is the document's model space;
// otherwise it holds the contents of the paper sheet whose PaperProperties it
// points at. addChild/removeChild only edit the list: deciding what may go in
// (acceptsChild) and keeping an object in one container at a time belong to
// the callers.
class GeneralSceneDescription : public DocumentObject
{
    Q_OBJECT

public:
    GeneralSceneDescription();

    QString typeName() const override { return QStringLiteral("GeneralSceneDescription"); }

    // A sheet takes 2D objects (sheet viewports included), groups and actors; the
    // model space takes any scene object except a sheet viewport.
    bool acceptsChild(DocumentObject *object) const override;
    // By id, whether or not the entry is resolved.
    bool containsChild(DocumentObject *object) const override;
    void addChild(DocumentObject *object) override;
    void removeChild(DocumentObject *object) override;
    // An unresolved "PaperSetup" counts as model space.
    bool isModelSpace() const override;

    // A sort key above every resolved object this container holds.
    QString nextSortKey() const;

    // Strips design layer, object type and department from every scene object on
    // a sheet. Runs under the replay flag: nothing is recorded, stamped, announced
    // or marked modified, since it repairs organisation that a sheet cannot have.
    static void clearSheetOrganisation(Document *document);

    AttributeLinkList &objectsAttribute() { return m_objects; }
    const AttributeLinkList &objectsAttribute() const { return m_objects; }
    AttributeLink &paperSetupAttribute() { return m_paperSetup; }
    const AttributeLink &paperSetupAttribute() const { return m_paperSetup; }
    // 1 when the document's paperwork text follows the current size convention.
    AttributeInt &paperTextScaleAttribute() { return m_paperTextScale; }

private:
    AttributeLinkList m_objects;
    AttributeLink m_paperSetup;
    AttributeInt m_paperTextScale;
};

} // namespace Vorn
