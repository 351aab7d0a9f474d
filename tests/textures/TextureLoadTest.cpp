// Loading a bitmap into a Texture: where the bitmap comes from, the surfaces and palette made
// for it, the pixels copied through GDI, the handles and material, and the failure exits that
// leave the record empty with nothing held.
#include "textures/Texture.h"

#include <unistd.h>

#include <quibres.h>

#include "RenderTestSupport.h"
#include "TextureBitmaps.h"

using namespace rendertest;

namespace {

// Zeroes the whole description first, so formats other than 24 bits keep empty colour masks. The
// 24-bit masks put red in the high byte, matching the 0xRRGGBB colours used in the tests.
DDPIXELFORMAT Format(DWORD flags, DWORD bits) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof(f);
    f.dwFlags = flags;
    f.dwRGBBitCount = bits;
    if (bits == 24) {
        f.dwRBitMask = 0xFF0000;
        f.dwGBitMask = 0xFF00;
        f.dwBBitMask = 0xFF;
    }
    return f;
}

// Covers the pointers and both handles, since a handle left behind would outlive the object it
// came from.
bool Empty(const Texture& t) {
    return !t.pSrcSurface && !t.pTexSurface && !t.pPalette && !t.pMaterial && t.hTexture == 0 &&
           t.hMaterial == 0;
}

// A device, a Direct3D object and a DirectDraw object whose surfaces draw into GDI memory and
// answer as textures with handles 0x100, 0x101, ...
class TextureLoad : public RecordTest {
protected:
    // Points the global record at the fakes and prepares what each new surface will answer. The
    // base class goes first, and the working directory changes last, once everything the load
    // reaches is in place.
    void SetUp() override {
        RecordTest::SetUp();
        savedResources = QuibGetResources();
        // An empty table is registered so that a bitmap name falls through to the files in the
        // test's folder, whatever resources were registered before.
        QuibRegisterResources(&noResources);
        g_d3z.pDD = &dd;
        g_d3z.pD3D = &d3d;
        g_d3z.pD3DDevice = &stateDevice;
        // The 16-bit format is listed first, so a load that simply took the first entry would fail
        // the 24-bit check in the software test.
        device.formats = {Format(DDPF_RGB, 16), Format(DDPF_RGB, 24)};
        // Runs for each surface as it is created and copies the failure settings at that moment. A
        // test must therefore set them before calling Load.
        dd.onSurface = [this](fakes::FakeSurface& s) {
            memory.Attach(s);
            textures.push_back(std::make_unique<fakes::FakeTexture>(s.name + ".Texture"));
            // The count already includes the texture just added, so the first surface gets 0x100 +
            // 1 - 1 = 0x100 and the second 0x101.
            textures.back()->handle = 0x100 + static_cast<DWORD>(textures.size()) - 1;
            textures.back()->loadResult = textureLoadResult;
            // The number of surfaces so far serves as this surface's 1-based number, so a setting
            // of 0 matches none of them.
            const bool without = textureWithoutObject == static_cast<int>(dd.surfaces.size());
            s.Answer(IID_IDirect3DTexture2, without ? nullptr : textures.back().get());
            s.restoreResult = restoreResult;
            s.getDCResult = getDCResult;
            s.dcWithoutObject = dcWithoutObject;
        };
        // The tests load by bare file name, which is looked up from the current directory. getcwd
        // returns its buffer on success and null on failure, hence the comparison with savedDir.
        ASSERT_EQ(getcwd(savedDir, sizeof(savedDir)), savedDir);
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
    }
    // The texture lets go while the fakes still exist, the directory is left before its folder is
    // removed with the fixture, and the global record is reset so that it keeps no pointer to a
    // destroyed fake.
    void TearDown() override {
        tex.Release();
        EXPECT_EQ(chdir(savedDir), 0);
        QuibRegisterResources(savedResources);
        g_d3z = D3ZState{};
        RecordTest::TearDown();
    }

    // Every object a load made is let go again.
    void ExpectNothingHeld() {
        // The lists keep the fakes alive after their last release, which is why their counts can
        // still be read here. An object handed to the load must end at 0.
        for (const auto& s : dd.surfaces) EXPECT_EQ(s->refs, 0) << s->name;
        for (const auto& p : dd.palettes) EXPECT_EQ(p->refs, 0) << p->name;
        for (const auto& m : d3d.materials) EXPECT_EQ(m->refs, 0) << m->name;
        // These textures are made by the fixture, not by the load, so balanced queries and
        // releases bring the count back to 1 rather than 0.
        for (const auto& t : textures)
            EXPECT_EQ(t->refs, 1) << t->name << " (queried and released)";
    }

    // Registered by address, so it has to live until TearDown puts the saved table back.
    QuibResourceTable noResources{};
    const QuibResourceTable* savedResources = nullptr;
    TempFolder folder;
    char savedDir[4096] = {};

    fakes::FakeDirectDraw dd{"DD"};
    fakes::FakeD3D d3d{"D3D"};
    fakes::FakeDevice device{"Device"};            // the device Load is given
    fakes::FakeDevice stateDevice{"StateDevice"};  // the record's device
    SurfaceMemory memory;
    std::vector<std::unique_ptr<fakes::FakeTexture>> textures;
    // The settings below are copied into each surface or texture on creation. Changing one has no
    // effect on surfaces that already exist.
    HRESULT textureLoadResult = D3D_OK;
    HRESULT restoreResult = DD_OK;
    HRESULT getDCResult = DD_OK;
    bool dcWithoutObject = false;
    int textureWithoutObject = 0;  // the 1-based surface whose texture interface has no object
    // Declared last, so it is destroyed before the fakes it may point to.
    Texture tex;
};

// With the hardware flag not set, one surface plays both roles: GDI draws into it and the device
// textures from it.
TEST_F(TextureLoad, SoftwareDeviceDrawsFromOneSystemMemorySurfaceHeldTwice) {
    folder.Write("Photo.bmp", SolidBmp(8, 4, 24, 0x336699));
    ASSERT_EQ(tex.Load(&device, "Photo.bmp"), 1);

    ASSERT_EQ(dd.surfaces.size(), 1u);
    fakes::FakeSurface& surface = *dd.surfaces[0];
    EXPECT_EQ(tex.pSrcSurface, &surface);
    EXPECT_EQ(tex.pTexSurface, &surface);
    // One reference for each of the two pointers in the record, so releasing both brings the count
    // to 0.
    EXPECT_EQ(surface.refs, 2);
    EXPECT_EQ(surface.desc.dwFlags,
              (DWORD)(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT));
    EXPECT_EQ(surface.desc.ddsCaps.dwCaps, (DWORD)(DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY));
    EXPECT_EQ(surface.desc.dwWidth, 8u);
    EXPECT_EQ(surface.desc.dwHeight, 4u);
    EXPECT_EQ(surface.desc.ddpfPixelFormat.dwRGBBitCount, 24u);
    EXPECT_EQ(tex.pPalette, nullptr);
    EXPECT_EQ(memory.Pixel(surface, 0, 0), 0x336699u);
    // The last pixel of the 8 x 4 bitmap; together with (0, 0) it shows that the copy covers the
    // whole surface.
    EXPECT_EQ(memory.Pixel(surface, 7, 3), 0x336699u);

    // The texture handle is for the device given; the material's for the record's device.
    EXPECT_EQ(tex.hTexture, 0x100u);
    EXPECT_EQ(textures[0]->handleDevice, &device);
    ASSERT_EQ(d3d.materials.size(), 1u);
    const fakes::FakeMaterial& material = *d3d.materials[0];
    EXPECT_EQ(tex.pMaterial, &material);
    EXPECT_EQ(tex.hMaterial, material.handle);
    EXPECT_EQ(material.handleDevice, &stateDevice);
    // The size of a D3DMATERIAL: 4 for dwSize, 4 x 16 for the four colours, and 4 each for power,
    // hTexture and dwRampSize make 80.
    EXPECT_EQ(material.material.dwSize, 80u);
    EXPECT_EQ(material.material.diffuse.r, 1.0f);
    EXPECT_EQ(material.material.diffuse.a, 1.0f);
    EXPECT_EQ(material.material.ambient.g, 0.0f);
    EXPECT_EQ(material.material.emissive.b, 0.0f);
    EXPECT_EQ(material.material.specular.r, 0.0f);
    EXPECT_EQ(material.material.power, 0.0f);
    EXPECT_EQ(material.material.hTexture, 0x100u);
    EXPECT_EQ(material.material.dwRampSize, 32u);

    // Release drops both references and the material; a second Release does nothing.
    tex.Release();
    EXPECT_TRUE(Empty(tex));
    ExpectNothingHeld();
    // Emptied so that any call made by the second Release would show up in the log.
    fakes::ClearLog();
    tex.Release();
    EXPECT_TRUE(fakes::Log().empty());
}

TEST_F(TextureLoad, HardwareDeviceLoadsAVideoMemoryTextureFromASystemMemoryCopy) {
    g_d3z.bHardwareDevice = 1;
    folder.Write("Photo.bmp", SolidBmp(4, 4, 24, 0xC08040));
    ASSERT_EQ(tex.Load(&device, "Photo.bmp"), 1);

    ASSERT_EQ(dd.surfaces.size(), 2u);
    // The order of creation matters to the tests: the video-memory texture is surface 1 and the
    // system-memory copy surface 2. The failure tables below count on these numbers.
    fakes::FakeSurface& video = *dd.surfaces[0];
    fakes::FakeSurface& system = *dd.surfaces[1];
    EXPECT_EQ(tex.pTexSurface, &video);
    EXPECT_EQ(tex.pSrcSurface, &system);
    EXPECT_EQ(video.desc.ddsCaps.dwCaps,
              (DWORD)(DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY | DDSCAPS_ALLOCONLOAD));
    EXPECT_EQ(system.desc.ddsCaps.dwCaps, (DWORD)(DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY));
    EXPECT_EQ(video.refs, 1);
    EXPECT_EQ(system.refs, 1);
    // The pixels are read from the copy because that is where GDI draws. Their way into video
    // memory is checked through loadedFrom below.
    EXPECT_EQ(memory.Pixel(system, 3, 3), 0xC08040u);

    // The texture was restored, then loaded from the copy's texture interface.
    const auto restore = fakes::LogOf("Surface1.Restore");
    EXPECT_EQ(restore.size(), 1u);
    EXPECT_EQ(textures[0]->loadedFrom, textures[1].get());
    // The handle must come from the video-memory texture, not from the copy, whose handle would be
    // 0x101.
    EXPECT_EQ(tex.hTexture, textures[0]->handle);
    tex.Release();
    ExpectNothingHeld();
}

TEST_F(TextureLoad, PalettizedFormatGetsThePaletteOfTheColourTable) {
    // With a palettized format as the sole choice, the load has to make a palette. The bitmap's 40
    // entries are more than 16, so the palette must be an 8-bit one.
    device.formats = {Format(DDPF_RGB | DDPF_PALETTEINDEXED8, 8)};
    folder.Write("Indexed.bmp", SolidBmp(4, 2, 8, 0x102030, 40));
    ASSERT_EQ(tex.Load(&device, "Indexed.bmp"), 1);
    ASSERT_EQ(dd.palettes.size(), 1u);
    EXPECT_EQ(tex.pPalette, dd.palettes[0].get());
    EXPECT_EQ(dd.palettes[0]->flags, (DWORD)DDPCAPS_8BIT);
    // Set on the source and then on the texture surface: the one surface, twice.
    EXPECT_EQ(fakes::LogOf("Surface1.SetPalette").size(), 2u);
    EXPECT_EQ(dd.surfaces[0]->palette, dd.palettes[0].get());
}

// One row breaks a single step of the load; the other results stay at success, so the failure can
// be traced to that step.
struct FailureCase {
    const char* what;
    int hardware;
    int failingSurface;  // 1-based CreateSurface call that fails, 0 for none
    HRESULT getDC, restore, textureLoad, material;
};

TEST_F(TextureLoad, EveryFailureLeavesTheRecordEmptyWithNothingHeld) {
    // The copy, Restore and texture Load rows need hardware set to 1, because a software load
    // makes a single surface and has nothing to load across.
    const FailureCase cases[] = {
        {"texture surface", 0, 1, DD_OK, DD_OK, D3D_OK, D3D_OK},
        {"system-memory copy", 1, 2, DD_OK, DD_OK, D3D_OK, D3D_OK},
        {"GetDC", 0, 0, DDERR_CANTCREATEDC, DD_OK, D3D_OK, D3D_OK},
        {"Restore", 1, 0, DD_OK, DDERR_GENERIC, D3D_OK, D3D_OK},
        {"texture Load", 1, 0, DD_OK, DD_OK, D3DERR_TEXTURE_LOAD_FAILED, D3D_OK},
        {"CreateMaterial", 0, 0, DD_OK, DD_OK, D3D_OK, D3DERR_MATERIAL_CREATE_FAILED},
        {"CreateMaterial, hardware", 1, 0, DD_OK, DD_OK, D3D_OK, D3DERR_MATERIAL_CREATE_FAILED},
    };
    folder.Write("Photo.bmp", SolidBmp(4, 4, 24, 0xFFFFFF));
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting afresh makes the 1-based surface numbers count from 1 in each row, and clearing
        // surfaceResults drops the failure set by the row before. The record is empty after a
        // failed load, so it points to none of the fakes destroyed here.
        dd.surfaces.clear();
        dd.surfaceResults.clear();
        d3d.materials.clear();
        textures.clear();
        fakes::ClearLog();
        g_d3z.bHardwareDevice = c.hardware;
        if (c.failingSurface) dd.surfaceResults[c.failingSurface] = DDERR_OUTOFVIDEOMEMORY;
        getDCResult = c.getDC;
        restoreResult = c.restore;
        textureLoadResult = c.textureLoad;
        d3d.materialResult = c.material;

        // Neither of Load's results, 0 or 1, so a value that was not written cannot pass for a
        // failure.
        int result = -1;
        const std::string out = DebugOutput([&] { result = tex.Load(&device, "Photo.bmp"); });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(Empty(tex));
        ExpectNothingHeld();
        const bool materialFailed = c.material != D3D_OK;
        // Checked in both directions: the message must appear when the material fails and must
        // stay away when an earlier step does.
        EXPECT_EQ(out.find("ruzo: Failed to CreateMaterial\n") != std::string::npos, materialFailed)
            << out;
        // No material is used once its creation failed.
        EXPECT_TRUE(fakes::LogOf("Material").empty());
    }
}

// A call that answers success without its object fails the load as its failure does.
TEST_F(TextureLoad, ASuccessWithoutItsObjectIsAFailureToo) {
    // Here the calls report success but hand back no object, so a check of the result code alone
    // would go on to use a null pointer. textureWithout defaults to 0, which lets most rows leave
    // it out.
    struct Case {
        const char* what;
        int hardware;
        int surfaceWithout;  // 1-based CreateSurface call, 0 for none
        bool dcWithout, materialWithout;
        int textureWithout = 0;  // the surface whose IDirect3DTexture2 is queried without one
    } const cases[] = {
        {"texture surface", 0, 1, false, false},
        {"texture surface, hardware", 1, 1, false, false},
        {"system-memory copy", 1, 2, false, false},
        {"GetDC", 0, 0, true, false},
        {"GetDC, hardware", 1, 0, true, false},
        {"CreateMaterial", 0, 0, false, true},
        {"the texture interface loaded into", 1, 0, false, false, 1},
        {"the texture interface loaded from", 1, 0, false, false, 2},
    };
    folder.Write("Photo.bmp", SolidBmp(4, 4, 24, 0xFFFFFF));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dd.surfaces.clear();
        // A list of surface numbers left over from the previous row would spoil this one, so it is
        // emptied before the row's own number is added.
        dd.surfacesWithoutObject.clear();
        if (c.surfaceWithout) dd.surfacesWithoutObject.push_back(c.surfaceWithout);
        d3d.materials.clear();
        textures.clear();
        fakes::ClearLog();
        g_d3z.bHardwareDevice = c.hardware;
        dcWithoutObject = c.dcWithout;
        d3d.materialWithoutObject = c.materialWithout;
        textureWithoutObject = c.textureWithout;

        int result = -1;
        const std::string out = DebugOutput([&] { result = tex.Load(&device, "Photo.bmp"); });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(Empty(tex));
        ExpectNothingHeld();
        // A material call that succeeds without an object is reported with the same message as one
        // that fails.
        EXPECT_EQ(out.find("ruzo: Failed to CreateMaterial\n") != std::string::npos,
                  c.materialWithout)
            << out;
        EXPECT_TRUE(fakes::LogOf("Material").empty());
    }
}

TEST_F(TextureLoad, ALoadedRecordIsReleasedBeforeItLoadsAgain) {
    folder.Write("Photo.bmp", SolidBmp(4, 4, 24, 0x000080));
    ASSERT_EQ(tex.Load(&device, "Photo.bmp"), 1);
    // Stays valid through the second load because dd.surfaces still owns the fake, even once its
    // count reaches 0.
    fakes::FakeSurface* first = dd.surfaces[0].get();
    ASSERT_EQ(tex.Load(&device, "Photo.bmp"), 1);
    // The software load held this surface twice, so 0 means that both references were dropped, not
    // just one.
    EXPECT_EQ(first->refs, 0);
    EXPECT_EQ(d3d.materials[0]->refs, 0);
    EXPECT_EQ(tex.pTexSurface, dd.surfaces[1].get());
}

TEST_F(TextureLoad, AResourceIsPreferredToAFileAndAFileServesWithoutOne) {
    // The file and the resource share a name but differ in colour, blue in the file and red in the
    // resource, so the pixel read back tells which of them was loaded.
    folder.Write("Photo.bmp", SolidBmp(2, 2, 24, 0x0000FF));
    const std::vector<std::uint8_t> resource = SolidBmp(2, 2, 24, 0xFF0000);
    const QuibBitmapResource bitmaps[] = {{"Photo.bmp", resource.data(), resource.size()}};
    QuibResourceTable table{};
    table.bitmaps = bitmaps;
    table.bitmapCount = 1;

    QuibRegisterResources(&table);
    ASSERT_EQ(tex.Load(&device, "Photo.bmp"), 1);
    // The surfaces pile up over the two loads; the last one belongs to the latest load.
    EXPECT_EQ(memory.Pixel(*dd.surfaces.back(), 1, 1), 0xFF0000u) << "the resource";

    // Brings the file into play and also stops the registration from pointing at the local table,
    // which ends with this test.
    QuibRegisterResources(&noResources);
    ASSERT_EQ(tex.Load(&device, "Photo.bmp"), 1);
    EXPECT_EQ(memory.Pixel(*dd.surfaces.back(), 1, 1), 0x0000FFu) << "the file";
}

// Palettes from the bitmap's colour table: 4-bit caps up to 16 entries, 8-bit above.
TEST_F(TextureLoad, PaletteFromTheColourTable) {
    struct Case {
        int bits, tableSize;
        DWORD caps;
    };
    // The size of the colour table decides the caps, not the bit depth: an 8-bit bitmap with 16
    // entries gets a 4-bit palette, and one with 17 gets an 8-bit palette.
    for (const Case c :
         {Case{4, 16, DDPCAPS_4BIT}, Case{4, 2, DDPCAPS_4BIT}, Case{8, 16, DDPCAPS_4BIT},
          Case{8, 17, DDPCAPS_8BIT}, Case{8, 256, DDPCAPS_8BIT}}) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.tableSize));
        // Leaves just this row's palette in the list, so that index 0 is the one made below.
        dd.palettes.clear();
        HBITMAP bitmap = LoadBitmapBytes(SolidBmp(4, 4, c.bits, 0x112233, c.tableSize));
        ASSERT_NE(bitmap, nullptr);
        IDirectDrawPalette* palette = CreatePaletteFromBitmap(bitmap);
        DeleteObject(bitmap);
        ASSERT_EQ(dd.palettes.size(), 1u);
        EXPECT_EQ(palette, dd.palettes[0].get());
        EXPECT_EQ(dd.palettes[0]->flags, c.caps);
        const PALETTEENTRY* e = dd.palettes[0]->entries;
        // A bitmap's colour table stores blue first and PALETTEENTRY red first. Three different
        // channel values, 0x11, 0x22 and 0x33, show up any swap.
        EXPECT_EQ((std::vector<int>{e[1].peRed, e[1].peGreen, e[1].peBlue, e[1].peFlags}),
                  (std::vector<int>{0x11, 0x22, 0x33, 0}));
        // Entry i is the grey 0x010101 * i, so with 17 entries e[16].peRed is 16. A table of 2
        // ends at entry 1, which holds the bitmap's colour instead, so it is left out.
        const int last = c.tableSize - 1;
        if (last >= 2) {
            EXPECT_EQ(e[last].peRed, last);
        }
        // Entries past the end of the table must be black: 17 to 255 for a table of 17, and none
        // for a full table of 256.
        if (c.caps == DDPCAPS_8BIT) {
            for (int i = c.tableSize; i < 256; i++)
                EXPECT_EQ(e[i].peRed + e[i].peGreen + e[i].peBlue, 0) << i;
        }
    }

    // No colour table, no palette.
    HBITMAP bitmap = LoadBitmapBytes(SolidBmp(4, 4, 24, 0x112233));
    // The loop leaves its last palette in the list; without this the check that none was made
    // would fail.
    dd.palettes.clear();
    EXPECT_EQ(CreatePaletteFromBitmap(bitmap), nullptr);
    EXPECT_TRUE(dd.palettes.empty());
    DeleteObject(bitmap);
}

TEST_F(TextureLoad, TwentyFourBitBitmapOnAPalettizedFormatGetsANullPalette) {
    device.formats = {Format(DDPF_RGB | DDPF_PALETTEINDEXED8, 8)};
    folder.Write("Photo.bmp", SolidBmp(4, 4, 24, 0x808080));
    ASSERT_EQ(tex.Load(&device, "Photo.bmp"), 1);
    EXPECT_EQ(tex.pPalette, nullptr);
    EXPECT_TRUE(dd.palettes.empty());
    // SetPalette is still called for the source and for the texture surface, with null, so a
    // missing palette does not skip the step.
    EXPECT_EQ(fakes::LogOf("Surface1.SetPalette").size(), 2u);
    EXPECT_EQ(dd.surfaces[0]->palette, nullptr);
}

// A bitmap found nowhere ends the process with its name in the message, in 256 bytes at most
// however long the name, cut between characters so that the complaint always fits whole.
TEST_F(TextureLoad, ABitmapFoundNowhereEndsTheProcessWithABoundedMessage) {
    // EXPECT_EXIT runs the load in a child process, so the exit does not end the test run. The
    // expected text is a regular expression, hence the escaped dot.
    EXPECT_EXIT(tex.Load(&device, "Missing.bmp"), ::testing::ExitedWithCode(1),
                "messagebox: Missing\\.bmpﾌｧｲﾙが読み込めません\n");

    // The name is 1 + 100 * 3 = 301 bytes, well past the limit. The leading single byte shifts the
    // three-byte characters so that a plain cut at 219 would split one.
    std::string longName = "x";
    for (int i = 0; i < 100; i++) longName += "あ";  // three bytes each
    // 219 bytes are left for the name; 1 + 72 * 3 = 217 end on a character boundary.
    std::string kept = "x";
    // The complaint takes 12 characters of three bytes, 36 in all, and the terminator one more, so
    // 256 - 37 = 219 remain for the name. A 73rd character would need 1 + 73 * 3 = 220 bytes, one
    // too many.
    for (int i = 0; i < 72; i++) kept += "あ";
    EXPECT_EXIT(tex.Load(&device, longName.c_str()), ::testing::ExitedWithCode(1),
                "messagebox: " + kept + "ﾌｧｲﾙが読み込めません\n");
}

}  // namespace
