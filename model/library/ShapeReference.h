#pragma once

// The two ints by which particle type records name their shape. The library form is the
// folder index and the shape index in the application's shape folders; the project form is
// 0 and the index in the project's shapes. A particle type without a shape is written as
// (-1, -1) in the library form and (0, -1) in the project form, and those read back as no
// shape; any other reference that names no shape is refused as a bad value.

class CArchive;
class CMultiTexture;

// Stores `shape` (or null) in the library form; a shape in no folder is written as no shape.
void WriteLibraryShapeReference(CArchive& ar, const CMultiTexture* shape);
CMultiTexture* ReadLibraryShapeReference(CArchive& ar);

// Stores `shape` (or null) in the project form; a shape that is no project shape is written
// as no shape.
void WriteProjectShapeReference(CArchive& ar, const CMultiTexture* shape);
CMultiTexture* ReadProjectShapeReference(CArchive& ar);
