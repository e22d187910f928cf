#include "ui/panels/MessageDetail.h"

namespace Vorn {

const QHash<QString, MessageDetail> &messageDetailCatalog()
{
    static const QHash<QString, MessageDetail> catalog = {
        {QStringLiteral("object-greyed-not-selectable"),
         {QStringLiteral("Object cannot be selected"),
          QStringLiteral("The object is shown greyed out because it lies on a design layer or in a class that is "
                         "not editable in the current view."),
          {QStringLiteral("Open the design layers panel."),
           QStringLiteral("Make the object's layer the active layer, or set the layer options to show and snap "
                          "to others.")},
          QString()}},
        {QStringLiteral("image-import-failed"),
         {QStringLiteral("Image could not be imported"),
          QStringLiteral("The file could not be read as an image. It may be damaged, empty or in a format that is "
                         "not supported."),
          {QStringLiteral("Check that the file opens in an image viewer."),
           QStringLiteral("Save it again as PNG or JPEG and import that file.")},
          QString()}},
        {QStringLiteral("pdf-import-failed"),
         {QStringLiteral("PDF could not be imported"),
          QStringLiteral("The PDF page could not be read. The file may be damaged or protected by a password."),
          {QStringLiteral("Open the PDF in a viewer to check it."),
           QStringLiteral("Remove the password protection or print it to a new PDF, then import again.")},
          QString()}},
        {QStringLiteral("align-needs-selection"),
         {QStringLiteral("Nothing to align"),
          QStringLiteral("Aligning and distributing work on the selected objects; at least two must be selected."),
          {QStringLiteral("Select two or more objects, then choose the alignment again.")},
          QString()}},
        {QStringLiteral("text-zoom-for-font-size"),
         {QStringLiteral("Text size depends on the zoom"),
          QStringLiteral("Text is drawn at its size on paper, so at this zoom it may look too small or too large."),
          {QStringLiteral("Zoom to fit the drawing, or change the text's font size.")},
          QString()}},
        {QStringLiteral("asset-placement-failed"),
         {QStringLiteral("Item could not be placed"),
          QStringLiteral("The library item could not be copied into the drawing. Its data may be missing or damaged."),
          {QStringLiteral("Try placing the item again."),
           QStringLiteral("If it fails again, re-import the item into the library.")},
          QString()}},
    };
    return catalog;
}

MessageDetail findMessageDetail(const QString &key)
{
    if (key.isEmpty())
        return {};
    return messageDetailCatalog().value(key);
}

} // namespace Vorn
