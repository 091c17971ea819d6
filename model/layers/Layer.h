#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/drawing/ColorKeys.h"
#include "model/layers/Deflector.h"
#include "model/emitters/Emitter.h"
#include "model/keys/KeyTracks.h"
#include "platform/archive/Archive.h"

class CBlocker;
class CGlintmoteApp;
class CMovieReader;
struct CLayerUndoRecord;

// Asked while a layer loads when its first background file cannot be found. Unless a scope
// installs another, the user is asked through CurrentUi(): whether to look for the file, then
// an Open dialog.
class CBackgroundFileResolver
{
public:
    virtual ~CBackgroundFileResolver() = default;
    // The full path of another copy of the file that the user picked, or nothing when the
    // user declined or cancelled. `missingPath` is the path that was not found.
    virtual std::optional<std::string> FindMissingFile(const std::string& missingPath,
                                                       const std::string& fileName) = 0;
};

// Installs a resolver for the layers loaded during its lifetime and puts the previous one back.
class CBackgroundFileResolverScope
{
public:
    explicit CBackgroundFileResolverScope(CBackgroundFileResolver& resolver);
    ~CBackgroundFileResolverScope();
    CBackgroundFileResolverScope(const CBackgroundFileResolverScope&) = delete;
    CBackgroundFileResolverScope& operator=(const CBackgroundFileResolverScope&) = delete;

private:
    CBackgroundFileResolver* m_previous;
};

// One layer of a project: its emitters, deflectors and blockers, the keyframed offset path and
// angle that move all of them, and its background (one picture, a numbered picture sequence or
// an AVI movie) with its transparent colours.
class CLayer : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CLayer)

public:
    static constexpr int kColorKeyCount = kBackgroundKeyCount;

    CLayer();
    ~CLayer() override;
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Loading refuses a background folder or file name that holds a NUL character and what
    // LoadChecks.h refuses, and clamps the background's start frame into 0..9999.
    void Serialize(CArchive& ar) override;

    // Hit codes of HitTestOffsetMarker.
    static constexpr int kHitOffsetMarker = 1;
    static constexpr int kHitOffsetMarkerAlt = 6;

    // The index of the first emitter placed on the stage: 1 past the mouse emitter, 0 on a layer
    // that has none. The hierarchy, the simulation and the layer record start there.
    std::size_t FirstStageEmitter() const { return m_hasMouseEmitter ? 1 : 0; }

    // --- Offset path and angle (LayerOffset.cpp) ---
    // Returns 1 when a key was inserted (Break only at frame 0, linear); 0 when the key at that
    // frame was moved. The caller sets a new key's handles.
    int SetOffsetKey(int frame, float x, float y);
    // Adds (dx, dy) to the key at that frame; without one, inserts a key on the straight line
    // between its neighbours first and returns 1.
    int MoveOffsetKey(int frame, float dx, float dy);
    CKey* FindOffsetKey(int frame) const;
    // With `atCurrentFrame` set: the last Break key at or before the application's current
    // frame (the first key when none); clear: the first key. Null on an empty path.
    CKey* FindPathStartKey(int atCurrentFrame, int* index) const;
    void UpdateOffset(int frame);
    void UpdateOffsetLinearHandles();
    void UpdateOffsetSmoothHandles();
    // x, y in stage units. 1 (6 with Alt) within 9 units of the offset marker, else 0.
    int HitTestOffsetMarker(int x, int y, bool altHeld = false) const;
    int SetAngleKey(int frame, float value);
    void UpdateAngle(int frame);
    void SaveKeys(CLayerUndoRecord& record) const;
    void RestoreKeys(const CLayerUndoRecord& record);
    // --- end of offset path and angle ---

    // Sets the selected flag of the object at `index`; with `clearOthers`, clears it on every
    // other object of the array (index -1 with clearOthers clears all).
    void SelectEmitter(int index, int clearOthers);
    void SelectDeflector(int index, int clearOthers);
    void SelectBlocker(int index, int clearOthers);

    // --- Background (LayerBackground.cpp) ---
    // The path of background file `index`: in the folder as stored (with '/' separators), or
    // the file of that name in another case of letters when only such a file exists.
    std::string BackgroundFilePath(std::size_t index) const;
    // Returns 1 when m_imageIndex changed.
    int UpdateImageIndex();
    int IsBackgroundVisible() const;
    void ApplyColorKeys();
    void ComputeColorKeyRanges();
    void ScaleBackgroundImage(float scale);
    void FreeBackgroundImage();
    // --- end of background ---

    CGlintmoteApp* m_app = nullptr;
    std::string m_name;
    std::vector<std::unique_ptr<CEmitter>> m_emitters;
    std::vector<std::unique_ptr<CDeflector>> m_deflectors;
    std::vector<std::unique_ptr<CBlocker>> m_blockers;
    // m_curved is the Break flag of an offset key: it starts a new segment of the path.
    CKeyTrack m_offsetKeys;
    CDataTrack m_angleKeys;
    // The background's folder and file names (one picture, a sequence in order or one movie).
    std::string m_imageFolder;
    std::vector<std::string> m_imageFiles;
    int m_imageLoaded = 0;
    int m_colorKeysOn = 0;
    int m_showObjects = 1;
    int m_showParticles = 1;
    int m_showBackground = 0;
    int m_imageHasAlpha = 0;
    std::array<int, kColorKeyCount> m_colorKeyEnabled{};
    int m_useImageAlpha = 0;
    int m_alphaModeChanged = 0;
    int m_useAsStencil = 0;
    int m_stencilChanged = 0;
    int m_holdLastImage = 1;
    // Per channel (red, green, blue), the values of keys 0 to 2.
    std::array<std::array<std::uint8_t, kColorKeyCount>, 3> m_colorKeyColor{};
    std::array<std::uint8_t, kColorKeyCount> m_colorKeyTolerance{};
    // Inclusive ranges by channel and key, from ComputeColorKeyRanges.
    std::array<std::array<std::uint8_t, kColorKeyCount>, 3> m_colorKeyMax{};
    std::array<std::array<std::uint8_t, kColorKeyCount>, 3> m_colorKeyMin{};
    int m_selectedEmitter = -1;
    int m_selectedDeflector = -1;
    int m_selectedBlocker = -1;
    int m_imageCount = 0;
    int m_imageIndex = -1;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_imageStartFrame = 0;
    int m_offsetFrame = -1;
    int m_angleFrame = -1;
    // The offset and angle at the last evaluated frame; they place the layer's drawings.
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_prevOffsetX = 0.0f;
    float m_prevOffsetY = 0.0f;
    // Displacement carried over from the path segments before the current one.
    float m_offsetAccX = 0.0f;
    float m_offsetAccY = 0.0f;
    float m_angle = 0.0f;
    float m_prevAngle = 0.0f;
    // Element 0 of m_emitters is the mouse emitter, made by the constructor when a library
    // emitter was selected. It is never stored; loading keeps the layer's own.
    int m_hasMouseEmitter = 0;
    // A movie background's reader; it also gives the movie's sound for output.
    std::unique_ptr<CMovieReader> m_aviReader;
    // The background in memory and its derived copies: m_imageWidth x m_imageHeight RGBA
    // pixels, bottom row first (the scaled copy m_scaledWidth x m_scaledHeight).
    std::vector<std::uint8_t> m_imagePixels;
    std::vector<std::uint8_t> m_combinedPixels;
    std::vector<std::uint8_t> m_scaledPixels;
    int m_combinedWidth = 0;
    int m_combinedHeight = 0;
    int m_scaledWidth = 0;
    int m_scaledHeight = 0;
    // OpenGL names of the background tiles; the stage deletes the textures.
    std::vector<unsigned int> m_textureNames;

private:
    void ExchangeColorKeys(CArchive& ar);
    void ExchangeImageFiles(CArchive& ar);
    void AdoptLoadedObjects();
    void CheckBackgroundFiles();
    void OpenMovieBackground();
    void RemoveBackgroundFiles();
    // The start key of the path segment that frame lies in (the first key when no Break key
    // lies at or before it) and its index; null on an empty path.
    CKey* FindPathStartKeyAt(int frame, int* index) const;
    // One evaluation of the offset path at a frame: the carry, the offset and m_offsetFrame.
    void EvaluateOffsetAt(int frame);
};
