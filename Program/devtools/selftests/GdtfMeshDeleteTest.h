#pragma once

class QTextStream;

namespace Vorn {

class Document;
class DocumentStore;
namespace GdtfImporter {
struct GdtfFixture;
}

// runGdtfMeshDeleteTest: on a fixture just built into the document with its
// meshes in the store, three rounds of deleting the device with its mesh
// parts and undoing that (the third on a second placement of the fixture):
// the mesh blobs must outlive the deletion so that undo brings every part
// back onto a blob the store still holds. Prints a line per round; true for
// "OK" and for a fixture whose parts hold no blob ("SKIP: ..."), false when a
// round lost a part or a blob.
bool runGdtfMeshDeleteTest(Document *document, DocumentStore *store, const GdtfImporter::GdtfFixture &fixture,
                           QTextStream &out);

} // namespace Vorn
