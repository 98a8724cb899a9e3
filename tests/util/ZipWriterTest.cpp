/*
 * Tests the zip writer by building archives into files, pipes, handles and memory blocks, then
 * reading the bytes back. A local parser starts from the end record, walks the central directory,
 * follows each entry to its local header and checks that the fields the two headers share agree.
 * Helpers read whole files, convert file times to Unix and DOS forms, build the expected timestamp
 * extra fields, make compressible text and list a folder's files. Late write failures are
 * simulated by swapping the writer's flush and close calls through SetZipFileEndCalls around
 * CloseZip and restoring them afterwards.
 */
#include "util/ZipReader.h"
#include "util/ZipWriter.h"
#include "support/FileAliases.h"
#include "support/TempFolder.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// ZIP record signatures, compared with the first four bytes, read little-endian, of each record
// Parse visits.
const unsigned LOCAL_SIGNATURE = 0x04034B50;
const unsigned CENTRAL_SIGNATURE = 0x02014B50;
const unsigned DESCRIPTOR_SIGNATURE = 0x08074B50;
const unsigned END_SIGNATURE = 0x06054B50;

// Reads the whole file in 4 KiB chunks; a file that cannot be opened yields an empty string.
std::string ReadFileBytes(LPCTSTR pszPath)
{
    std::string bytes;
    HANDLE h = ::CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[4096];
    DWORD n = 0;
    while (h != INVALID_HANDLE_VALUE && ::ReadFile(h, buffer, sizeof(buffer), &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
    return bytes;
}

// Converts FILETIME's 100-ns ticks since 1601 to whole seconds since 1970; 116444736000000000 is
// the tick count between those two epochs. Example: 116444736010000000 ticks gives 1 second. The
// result is truncated to the 32 bits the extra field stores.
DWORD UnixTime(const FILETIME& ft)
{
    ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return static_cast<DWORD>((ticks - 116444736000000000ULL) / 10000000ULL);
}

// The file's last write as DOS date (high word) and time in local time.
DWORD LocalDosTime(const FILETIME& ft)
{
    FILETIME local = {};
    WORD date = 0, time = 0;
    ::FileTimeToLocalFileTime(&ft, &local);
    ::FileTimeToDosDateTime(&local, &date, &time);
    // Time in the low word and date in the high word, matching the four header bytes read as one
    // little-endian value.
    return MAKELONG(time, date);
}

// One item of an archive as its headers describe it.
struct ParsedItem
{
    // local* fields come from the local header and central* fields from the central directory
    // entry. Fields kept only once, such as method and dosTime, are the ones Parse checks are
    // equal in both headers.
    unsigned localOffset;
    unsigned localFlags, method, dosTime, localCrc, localComp, localUnc, localExtraLength;
    std::string name, localExtra, data;
    unsigned madeBy, needed, centralFlags, centralCrc, centralComp, centralUnc, centralExtraLength, externalAttr;
    unsigned commentLength, disk, internalAttr;
    std::string centralExtra;
    std::string descriptor;   // the 16 bytes after the data when flag 8 is set
};

// The end record's entry count and the central directory's size and offset, plus every parsed item
// in directory order.
struct ParsedZip
{
    std::vector<ParsedItem> items;
    unsigned entries = 0, centralSize = 0, centralOffset = 0;
};

// Takes the end record to be the archive's last 22 bytes and finds the central directory from it.
// Each central entry then points to its local header. Mismatches are reported with EXPECT, so
// parsing goes on after a failure.
ParsedZip Parse(const std::string& zip)
{
    ParsedZip parsed;
    size_t endPos = zip.size() - 22;
    EXPECT_EQ(END_SIGNATURE, ReadLE32(zip, endPos));
    parsed.entries = ReadLE16(zip, endPos + 10);
    // The entry count for this disk must equal the total entry count.
    EXPECT_EQ(parsed.entries, ReadLE16(zip, endPos + 8));
    parsed.centralSize = ReadLE32(zip, endPos + 12);
    parsed.centralOffset = ReadLE32(zip, endPos + 16);
    // The central directory must end exactly where the end record starts, with nothing in between.
    EXPECT_EQ(endPos, parsed.centralOffset + parsed.centralSize);
    size_t pos = parsed.centralOffset;
    for (unsigned i = 0; i < parsed.entries; ++i) {
        ParsedItem item = {};
        EXPECT_EQ(CENTRAL_SIGNATURE, ReadLE32(zip, pos));
        item.madeBy = ReadLE16(zip, pos + 4);
        item.needed = ReadLE16(zip, pos + 6);
        item.centralFlags = ReadLE16(zip, pos + 8);
        item.method = ReadLE16(zip, pos + 10);
        item.dosTime = ReadLE32(zip, pos + 12);
        item.centralCrc = ReadLE32(zip, pos + 16);
        item.centralComp = ReadLE32(zip, pos + 20);
        item.centralUnc = ReadLE32(zip, pos + 24);
        unsigned nameLength = ReadLE16(zip, pos + 28);
        item.centralExtraLength = ReadLE16(zip, pos + 30);
        item.commentLength = ReadLE16(zip, pos + 32);
        item.disk = ReadLE16(zip, pos + 34);
        item.internalAttr = ReadLE16(zip, pos + 36);
        item.externalAttr = ReadLE32(zip, pos + 38);
        item.localOffset = ReadLE32(zip, pos + 42);
        item.name = zip.substr(pos + 46, nameLength);
        item.centralExtra = zip.substr(pos + 46 + nameLength, item.centralExtraLength);
        // Advances by the 46 fixed bytes, the name and the extra field. The comment is not
        // skipped; the tests expect every comment length to be 0.
        pos += 46 + nameLength + item.centralExtraLength;

        size_t local = item.localOffset;
        EXPECT_EQ(LOCAL_SIGNATURE, ReadLE32(zip, local));
        // The version needed to extract, expected to be 20 in every local header.
        EXPECT_EQ(20u, ReadLE16(zip, local + 4));
        item.localFlags = ReadLE16(zip, local + 6);
        EXPECT_EQ(item.method, ReadLE16(zip, local + 8));
        EXPECT_EQ(item.dosTime, ReadLE32(zip, local + 10));
        item.localCrc = ReadLE32(zip, local + 14);
        item.localComp = ReadLE32(zip, local + 18);
        item.localUnc = ReadLE32(zip, local + 22);
        EXPECT_EQ(nameLength, ReadLE16(zip, local + 26));
        item.localExtraLength = ReadLE16(zip, local + 28);
        EXPECT_EQ(item.name, zip.substr(local + 30, nameLength));
        item.localExtra = zip.substr(local + 30 + nameLength, item.localExtraLength);
        size_t data = local + 30 + nameLength + item.localExtraLength;
        // The length comes from the central entry, because a local header written ahead of a data
        // descriptor may carry 0.
        item.data = zip.substr(data, item.centralComp);
        // Bit 3 (value 8) means a descriptor follows the data: signature, CRC, compressed size and
        // uncompressed size, 4 bytes each.
        if (item.localFlags & 8)
            item.descriptor = zip.substr(data + item.centralComp, 16);
        parsed.items.push_back(item);
    }
    return parsed;
}

// Method 0 is stored data, returned unchanged; any other method is inflated with ZlibInflate.
std::string Inflated(const ParsedItem& item)
{
    if (item.method == 0)
        return item.data;
    std::string data;
    EXPECT_TRUE(ZlibInflate(item.data, data));
    return data;
}

// Builds the expected timestamp extra field: the tag "UT", the data size as two little-endian
// bytes, a flags byte of 7, then each time as 4 little-endian bytes. Example: size 13 = 1 flags
// byte + 3 times × 4, which is 17 bytes with the 4-byte header. Size 5 = 1 + 4 gives 9 bytes,
// matching the extra lengths the tests check.
std::string UnixTimesBlock(unsigned size, std::initializer_list<DWORD> times)
{
    std::string block = "UT";
    block.push_back(static_cast<char>(size));
    block.push_back(0);
    block.push_back(7);
    for (DWORD t : times)
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<char>((t >> (8 * i)) & 0xFF));
    return block;
}

// Text of exactly nLength bytes that compresses well: one sentence repeated with a number (the
// length so far modulo 977) so lines differ, and the last line cut by resize. Text(5) is "Saldo".
std::string Text(size_t nLength)
{
    std::string text;
    while (text.size() < nLength)
        text += "Saldo finanziario di competenza mista " + std::to_string(text.size() % 977) + "\r\n";
    text.resize(nLength);
    return text;
}

// Names of the plain files directly in strFolder. Subfolders, including "." and "..", are skipped,
// so a folder lying at the target name is not listed.
std::set<CString> FileNames(const CString& strFolder)
{
    std::set<CString> names;
    WIN32_FIND_DATAW found = {};
    HANDLE hFind = ::FindFirstFileW(strFolder + L"\\*", &found);
    while (hFind != INVALID_HANDLE_VALUE) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.insert(found.cFileName);
        // The handle is closed when FindNextFileW fails, which ends the loop. A failed
        // FindFirstFileW never enters the loop, giving an empty set.
        if (!::FindNextFileW(hFind, &found)) {
            ::FindClose(hFind);
            hFind = INVALID_HANDLE_VALUE;
        }
    }
    return names;
}

// A write refused late, as a full disk or a share reports it when the file is flushed or closed.
BOOL WINAPI FlushRefused(HANDLE)
{
    ::SetLastError(ERROR_DISK_FULL);
    // Fails without closing; FLUSH_REFUSED keeps the real CloseHandle, so the file is still closed
    // afterwards.
    return FALSE;
}

// Closes the file for real before reporting failure, so the handle is not left open and the
// temporary folder can be removed.
BOOL WINAPI CloseRefused(HANDLE hFile)
{
    ::CloseHandle(hFile);
    ::SetLastError(ERROR_NETNAME_DELETED);
    return FALSE;
}

// The first member is the flush call and the second the close call; each table replaces one and
// keeps the real other.
const ZIP_FILE_END_CALLS FLUSH_REFUSED = { FlushRefused, ::CloseHandle };
const ZIP_FILE_END_CALLS CLOSE_REFUSED = { ::FlushFileBuffers, CloseRefused };

} // namespace

// The headers of a seekable target: sizes and CRC written back into the local header, no data descriptor.
TEST(ZipWriter, HeadersOfFilesFoldersAndMemory)
{
    CTempFolder folder;
    std::string text = Text(30000);
    CString strFile = folder.Write(L"file.txt", text);
    CString strReadOnly = folder.Write(L"ro.txt", "sola lettura");
    // A read-only source, so its attribute shows in the item's external attributes. The attribute
    // is cleared again after CloseZip.
    ASSERT_TRUE(::SetFileAttributesW(strReadOnly, FILE_ATTRIBUTE_READONLY));
    std::string memory = Text(5000);

    CString strZip = folder.File(L"out.zip");
    // CreateZip takes a non-const pointer, hence the const_cast. ZIP_FILENAME makes the first
    // argument a path.
    ZipHandle hz = CreateZip(const_cast<LPTSTR>(strZip.GetString()), 0, ZIP_FILENAME);
    ASSERT_NE(nullptr, hz);
    EXPECT_TRUE(IsZipHandle(hz));
    EXPECT_FALSE(IsUnzipHandle(hz));
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"dir\\file.txt", strFile.GetString(), 0, ZIP_FILENAME));
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"ro.txt", strReadOnly.GetString(), 0, ZIP_FILENAME));
    // A folder item has no data: a null source and length 0.
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"dir", nullptr, 0, ZIP_FOLDER));
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"mem.bin", memory.data(), memory.size(), ZIP_MEMORY));
    // The ".ZIP" extension makes this item stored (method 0), though the same data is deflated as
    // "mem.bin".
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"already.ZIP", memory.data(), memory.size(), ZIP_MEMORY));
    EXPECT_EQ(ZR_OK, CloseZip(hz));
    ::SetFileAttributesW(strReadOnly, FILE_ATTRIBUTE_NORMAL);

    std::string zip = ReadFileBytes(strZip);
    ParsedZip parsed = Parse(zip);
    ASSERT_EQ(5u, parsed.items.size());

    struct Expected { const char* name; unsigned flags, method; std::string data; DWORD attr; CString source; };
    // Both file items' expected external attributes are composed from this masked value of
    // file.txt's attributes, so they follow whatever bits the system gave the file.
    DWORD fileAttr = ::GetFileAttributesW(strFile) & 0x37;
    const Expected expected[] = {
        { "dir/file.txt", 2, 8, text, fileAttr | 0x81800000, strFile },
        { "ro.txt", 0, 8, "sola lettura", (fileAttr & ~0x01u) | 0x81000001, strReadOnly },
        { "dir/", 0, 0, "", 0x41C00010, L"" },
        { "mem.bin", 2, 8, memory, 0x80000000, L"" },
        { "already.ZIP", 0, 0, memory, 0x80000000, L"" },
    };
    // Where the next local header is expected to start, advanced after each item.
    unsigned nextOffset = 0;
    for (size_t i = 0; i < parsed.items.size(); ++i) {
        const ParsedItem& item = parsed.items[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(want.name, item.name);
        // Items lie back to back from offset 0 in the order they were added.
        EXPECT_EQ(nextOffset, item.localOffset);
        // Deflated at level 8 carries the maximum-compression bit; "ro.txt" is too short to compress but is
        // deflated all the same.
        EXPECT_EQ(want.method == 8 ? 2u : 0u, item.localFlags);
        EXPECT_EQ(item.localFlags, item.centralFlags);
        EXPECT_EQ(want.method, item.method);
        EXPECT_EQ(0x0B17u, item.madeBy);
        EXPECT_EQ(20u, item.needed);
        EXPECT_EQ(ZlibCrc32(want.data), item.localCrc);
        EXPECT_EQ(item.localCrc, item.centralCrc);
        EXPECT_EQ(want.data.size(), item.localUnc);
        EXPECT_EQ(item.localUnc, item.centralUnc);
        EXPECT_EQ(item.data.size(), item.localComp);
        EXPECT_EQ(want.data, Inflated(item));
        EXPECT_EQ(want.attr, item.externalAttr);
        // The sum is 0 only if the comment length, disk number and internal attributes are each 0.
        EXPECT_EQ(0u, item.commentLength + item.disk + item.internalAttr);
        // 17 = 4-byte header + 13 and 9 = 4 + 5, the blocks UnixTimesBlock builds below.
        EXPECT_EQ(17u, item.localExtraLength);
        EXPECT_EQ(9u, item.centralExtraLength);
        EXPECT_TRUE(item.descriptor.empty());
        // The modification time follows the 4-byte header and the flags byte, at offset 5; the
        // local block then holds two more times at 9 and 13. The central block carries only the
        // modification time.
        DWORD mtime = ReadLE32(item.localExtra, 5);
        EXPECT_EQ(UnixTimesBlock(13, { mtime, ReadLE32(item.localExtra, 9), ReadLE32(item.localExtra, 13) }),
                  item.localExtra);
        EXPECT_EQ(UnixTimesBlock(5, { mtime }), item.centralExtra);
        // Only file items have a source whose times can be compared; memory and folder items have
        // an empty source.
        if (!want.source.IsEmpty()) {
            HANDLE h = ::CreateFileW(want.source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            FILETIME created = {}, accessed = {}, written = {};
            ::GetFileTime(h, &created, &accessed, &written);
            ::CloseHandle(h);
            EXPECT_EQ(UnixTime(written), mtime);
            EXPECT_EQ(UnixTime(created), ReadLE32(item.localExtra, 13));
            // dosTime is in local time, unlike the UTC seconds in the extra field.
            EXPECT_EQ(LocalDosTime(written), item.dosTime);
        }
        // Example: the first item, "dir/file.txt" (12 characters) at 0 with compressed size C,
        // ends at 30 + 12 + 17 + C = 59 + C.
        nextOffset = item.localOffset + 30 + static_cast<unsigned>(item.name.size()) + 17 + item.localComp;
    }
    // The central directory must start right after the last item's data.
    EXPECT_EQ(nextOffset, parsed.centralOffset);
}

// A pipe cannot be rewound: the sizes follow the data in a descriptor and the flags keep bit 3.
TEST(ZipWriter, PipeTargetGetsDataDescriptors)
{
    HANDLE hRead = nullptr, hWrite = nullptr;
    // The 1 MiB buffer must hold the whole archive, since nothing reads the pipe until CloseZip
    // has returned on this same thread.
    ASSERT_TRUE(::CreatePipe(&hRead, &hWrite, nullptr, 1 << 20));
    std::string memory = Text(20000);
    ZipHandle hz = CreateZip(hWrite, 0, ZIP_HANDLE);
    ASSERT_NE(nullptr, hz);
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"mem.txt", memory.data(), memory.size(), ZIP_MEMORY));
    // Only the first 100 bytes are added, and the item is stored, as its 100-byte local size below
    // shows.
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"stored.gz", memory.data(), 100, ZIP_MEMORY));
    EXPECT_EQ(ZR_OK, CloseZip(hz));
    ::CloseHandle(hWrite);
    std::string zip;
    char buffer[4096];
    DWORD n = 0;
    while (::ReadFile(hRead, buffer, sizeof(buffer), &n, nullptr) && n > 0)
        zip.append(buffer, n);
    ::CloseHandle(hRead);

    ParsedZip parsed = Parse(zip);
    ASSERT_EQ(2u, parsed.items.size());
    for (const ParsedItem& item : parsed.items) {
        SCOPED_TRACE(item.name);
        // Both items set bit 3 in both headers and leave the CRC 0 in the local header.
        EXPECT_EQ(8u, item.localFlags);
        EXPECT_EQ(8u, item.centralFlags);
        EXPECT_EQ(0u, item.localCrc);
        ASSERT_EQ(16u, item.descriptor.size());
        EXPECT_EQ(DESCRIPTOR_SIGNATURE, ReadLE32(item.descriptor, 0));
        EXPECT_EQ(item.centralCrc, ReadLE32(item.descriptor, 4));
        EXPECT_EQ(item.centralComp, ReadLE32(item.descriptor, 8));
        EXPECT_EQ(item.centralUnc, ReadLE32(item.descriptor, 12));
    }
    // The deflated size is unknown when the local header is written, so it is 0 there, while the
    // uncompressed size is already known from the memory length.
    EXPECT_EQ(0u, parsed.items[0].localComp);
    EXPECT_EQ(memory.size(), parsed.items[0].localUnc);
    EXPECT_EQ(memory, Inflated(parsed.items[0]));
    // A stored item announces its size in the local header already.
    EXPECT_EQ(100u, parsed.items[1].localComp);
    EXPECT_EQ(memory.substr(0, 100), Inflated(parsed.items[1]));
}

// A source that gives other than it announced: recorded as read where the header can be rewritten, refused where
// a stored item's size already left in its header.
TEST(ZipWriter, SourceOfAnotherSizeThanAnnounced)
{
    std::string data = "dati più corti";
    // Fills a fresh pipe with data and closes its write end, so reading yields exactly data's
    // bytes and then end of file, whatever size was announced.
    auto makePipe = [&data](HANDLE& hRead) {
        HANDLE hWrite = nullptr;
        ::CreatePipe(&hRead, &hWrite, nullptr, 65536);
        DWORD written = 0;
        ::WriteFile(hWrite, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
        ::CloseHandle(hWrite);
    };
    CTempFolder folder;
    CString strZip = folder.File(L"out.zip");
    HANDLE hSource = nullptr;
    makePipe(hSource);
    ZipHandle hz = CreateZip(const_cast<LPTSTR>(strZip.GetString()), 0, ZIP_FILENAME);
    // 1000 bytes are announced but fewer arrive; on a file target the header is rewritten with the
    // size actually read.
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"a.zip", hSource, 1000, ZIP_HANDLE));
    ::CloseHandle(hSource);
    EXPECT_EQ(ZR_OK, CloseZip(hz));
    ParsedZip parsed = Parse(ReadFileBytes(strZip));
    ASSERT_EQ(1u, parsed.items.size());
    EXPECT_EQ(data.size(), parsed.items[0].localUnc);
    EXPECT_EQ(data, Inflated(parsed.items[0]));
    // A handle source gets the same external attributes as the memory items above.
    EXPECT_EQ(0x80000000u, parsed.items[0].externalAttr);

    HANDLE hRead = nullptr, hWrite = nullptr;
    ASSERT_TRUE(::CreatePipe(&hRead, &hWrite, nullptr, 1 << 20));
    // hSource is reused for a second, fresh pipe; the first was closed above.
    makePipe(hSource);
    hz = CreateZip(hWrite, 0, ZIP_HANDLE);
    // A pipe target cannot rewrite a stored item's size already sent in its local header, so the
    // add returns ZR_NOCHANGE. The writer stays failed: the next add gets ZR_FAILED and the close
    // repeats ZR_NOCHANGE.
    EXPECT_EQ(ZR_NOCHANGE, ZipAdd(hz, L"a.zip", hSource, 1000, ZIP_HANDLE));
    EXPECT_EQ(ZR_FAILED, ZipAdd(hz, L"b.txt", data.data(), data.size(), ZIP_MEMORY));
    EXPECT_EQ(ZR_NOCHANGE, CloseZip(hz));
    ::CloseHandle(hSource);
    ::CloseHandle(hWrite);
    ::CloseHandle(hRead);
}

TEST(ZipWriter, NamesAndStoredExtensions)
{
    // Backslashes become forward slashes, and folders get one trailing slash. Names ending in .Z,
    // .ZIP, .tgz, .tar.gz and .arj are stored. ".zipx" and "a.zip\b" are deflated, since only the
    // final name's whole extension counts.
    const struct { LPCTSTR name; int kind; const char* stored; unsigned method; } cases[] = {
        { L"dir\\sub\\file.txt", ZIP_MEMORY, "dir/sub/file.txt", 8 },
        { L"dir\\sub", ZIP_FOLDER, "dir/sub/", 0 },
        { L"dir/", ZIP_FOLDER, "dir/", 0 },
        { L"x.Z", ZIP_MEMORY, "x.Z", 0 },
        { L"x.ZIP", ZIP_MEMORY, "x.ZIP", 0 },
        { L"x.tgz", ZIP_MEMORY, "x.tgz", 0 },
        { L"x.tar.gz", ZIP_MEMORY, "x.tar.gz", 0 },
        { L"x.arj", ZIP_MEMORY, "x.arj", 0 },
        { L"x.zipx", ZIP_MEMORY, "x.zipx", 8 },
        { L"a.zip\\b", ZIP_MEMORY, "a.zip/b", 8 },
    };
    // The caller's 100000-byte block, which CreateZip writes the archive into.
    std::vector<char> block(100000);
    ZipHandle hz = CreateZip(block.data(), block.size(), ZIP_MEMORY);
    ASSERT_NE(nullptr, hz);
    for (const auto& c : cases)
        EXPECT_EQ(ZR_OK, ZipAdd(hz, c.name, "contenuto", 9, c.kind)) << c.name;
    // Names that the reader refuses are never stored: a zip that is written must read back.
    for (LPCTSTR pszUnsafe : { L"", L"../Dati/Archivio.mdb", L"..\\x", L"Dati/../../x", L"Dati\\..", L"C:\\x",
                               L"C:x", L"/x", L"\\x", L"\\\\server\\share\\x", L"x.mdb:stream" }) {
        // Each unsafe name is refused with ZR_ARGS as both a data item and a folder item, and adds
        // no entry, as the item count below confirms.
        EXPECT_EQ(ZR_ARGS, ZipAdd(hz, pszUnsafe, "x", 1, ZIP_MEMORY)) << pszUnsafe;
        EXPECT_EQ(ZR_ARGS, ZipAdd(hz, pszUnsafe, nullptr, 0, ZIP_FOLDER)) << pszUnsafe;
    }
    // A memory item with null data is refused, as is the unknown kind 9 on the next line.
    EXPECT_EQ(ZR_ARGS, ZipAdd(hz, L"vuoto", nullptr, 0, ZIP_MEMORY));
    EXPECT_EQ(ZR_ARGS, ZipAdd(hz, L"tipo", "x", 1, 9));
    void* pData = nullptr;
    size_t nLength = 0;
    ASSERT_EQ(ZR_OK, ZipGetMemory(hz, &pData, &nLength));
    // The pointer returned is the caller's own block, and nLength is the archive's length within
    // it.
    EXPECT_EQ(static_cast<void*>(block.data()), pData);
    ParsedZip parsed = Parse(std::string(block.data(), nLength));
    // Only the cases made entries; the refused names added none.
    ASSERT_EQ(std::size(cases), parsed.items.size());
    for (size_t i = 0; i < parsed.items.size(); ++i) {
        EXPECT_EQ(cases[i].stored, parsed.items[i].name);
        EXPECT_EQ(cases[i].method, parsed.items[i].method) << cases[i].stored;
    }
    CloseZip(hz);
}

TEST(ZipWriter, MemoryTargetsAndTheirEdges)
{
    // A null block of size 0 makes no writer. ZR_RECENT then formats the most recent error.
    EXPECT_EQ(nullptr, CreateZip(nullptr, 0, ZIP_MEMORY));
    TCHAR szText[80] = {};
    FormatZipMessage(ZR_RECENT, szText, _countof(szText));
    EXPECT_STREQ(L"Caller: not enough space allocated for memory zipfile", szText);

    // The writer's own block: the reader takes the archive from it.
    std::string text = Text(12345);
    // A null block with a size: the writer provides its own block.
    ZipHandle hz = CreateZip(nullptr, 1 << 20, ZIP_MEMORY);
    ASSERT_NE(nullptr, hz);
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"t.txt", text.data(), text.size(), ZIP_MEMORY));
    void* pData = nullptr;
    size_t nLength = 0;
    ASSERT_EQ(ZR_OK, ZipGetMemory(hz, &pData, &nLength));
    // Copied into a string before CloseZip, so the reader works on its own bytes.
    std::string archive(static_cast<const char*>(pData), nLength);
    // After ZipGetMemory the archive is finished: further adds return ZR_ENDED, while the close
    // still succeeds.
    EXPECT_EQ(ZR_ENDED, ZipAdd(hz, L"late.txt", "x", 1, ZIP_MEMORY));
    EXPECT_EQ(ZR_OK, CloseZip(hz));

    ZipHandle hr = OpenZip(archive.data(), archive.size(), ZIP_MEMORY);
    ASSERT_NE(nullptr, hr);
    std::string out(text.size(), '\0');
    // The output buffer is exactly the text's size; the test expects ZR_MORE from this call, with
    // the whole text in out.
    EXPECT_EQ(ZR_MORE, UnzipItem(hr, 0, &out[0], out.size(), ZIP_MEMORY));
    EXPECT_EQ(text, out);
    // ZipAdd on a reader handle is refused with ZR_ZMODE.
    EXPECT_EQ(ZR_ZMODE, ZipAdd(hr, L"x", "x", 1, ZIP_MEMORY));
    CloseUnzip(hr);

    // A block of exactly the archive's size: its last byte is never used, so the last write fails.
    std::vector<char> exact(archive.size());
    hz = CreateZip(exact.data(), exact.size(), ZIP_MEMORY);
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"t.txt", text.data(), text.size(), ZIP_MEMORY));
    EXPECT_EQ(ZR_MEMSIZE, ZipGetMemory(hz, &pData, &nLength));
    // The cut archive is never handed out as a whole one: the failure stays with the handle.
    EXPECT_EQ(ZR_MEMSIZE, ZipGetMemory(hz, &pData, &nLength));
    EXPECT_EQ(nullptr, pData);
    // The close reports the same stored failure.
    EXPECT_EQ(ZR_MEMSIZE, CloseZip(hz));
    // One byte more is enough, and the finished archive keeps the same length, archive.size().
    std::vector<char> enough(archive.size() + 1);
    hz = CreateZip(enough.data(), enough.size(), ZIP_MEMORY);
    EXPECT_EQ(ZR_OK, ZipAdd(hz, L"t.txt", text.data(), text.size(), ZIP_MEMORY));
    EXPECT_EQ(ZR_OK, ZipGetMemory(hz, &pData, &nLength));
    EXPECT_EQ(archive.size(), nLength);
    CloseZip(hz);

    // An item that does not fit: that error, then the earlier error for every later addition.
    std::vector<char> small(200);
    hz = CreateZip(small.data(), small.size(), ZIP_MEMORY);
    EXPECT_EQ(ZR_MEMSIZE, ZipAdd(hz, L"t.txt", text.data(), text.size(), ZIP_MEMORY));
    // After one failure every later add returns ZR_FAILED without writing.
    EXPECT_EQ(ZR_FAILED, ZipAdd(hz, L"u.txt", "x", 1, ZIP_MEMORY));
    // ZipGetMemory and CloseZip both report the first error, ZR_MEMSIZE, not ZR_FAILED.
    EXPECT_EQ(ZR_MEMSIZE, ZipGetMemory(hz, &pData, &nLength));
    EXPECT_EQ(ZR_MEMSIZE, CloseZip(hz));

    CTempFolder folder;
    CString strZip = folder.File(L"f.zip");
    hz = CreateZip(const_cast<LPTSTR>(strZip.GetString()), 0, ZIP_FILENAME);
    // A file target has no memory block to hand out: ZR_NOTMMAP.
    EXPECT_EQ(ZR_NOTMMAP, ZipGetMemory(hz, &pData, &nLength));
    CloseZip(hz);
}

TEST(ZipWriter, HandlesAreChecked)
{
    // Outputs are seeded with non-null values to show that ZipGetMemory clears them for a bad
    // handle.
    void* pData = reinterpret_cast<void*>(1);
    size_t nLength = 5;
    EXPECT_EQ(ZR_ARGS, ZipGetMemory(nullptr, &pData, &nLength));
    EXPECT_EQ(nullptr, pData);
    EXPECT_EQ(0u, nLength);
    EXPECT_EQ(ZR_ARGS, ZipAdd(nullptr, L"x", "x", 1, ZIP_MEMORY));
    EXPECT_EQ(ZR_ARGS, CloseZip(nullptr));
    // A null handle counts as both kinds: IsZipHandle and IsUnzipHandle both return TRUE.
    EXPECT_TRUE(IsZipHandle(nullptr));
    EXPECT_TRUE(IsUnzipHandle(nullptr));
    std::string zip = BuildZip({ { "a", "b" } });
    ZipHandle hr = OpenZip(zip.data(), zip.size(), ZIP_MEMORY);
    // CloseZip refuses a reader handle with ZR_ZMODE and leaves it open; CloseUnzip closes it at
    // the end.
    EXPECT_EQ(ZR_ZMODE, CloseZip(hr));
    TCHAR szText[80] = {};
    FormatZipMessage(ZR_RECENT, szText, _countof(szText));
    EXPECT_STREQ(L"Caller: mixing creation and opening of zip", szText);
    std::vector<char> block(1000);
    ZipHandle hz = CreateZip(block.data(), block.size(), ZIP_MEMORY);
    ZipEntry entry = {};
    // Reader calls on a writer handle are refused the same way.
    EXPECT_EQ(ZR_ZMODE, GetZipItem(hz, 0, &entry));
    EXPECT_EQ(ZR_ZMODE, CloseUnzip(hz));
    // Each handle is finally closed by the call of its own kind.
    CloseZip(hz);
    CloseUnzip(hr);
}

// A file target takes the new zip only once it is complete. Whatever stops it first (an item that fails part way, a
// discarded writer, a target that cannot be written over or put in place, a write refused late) leaves the file of
// that name as it was, by whichever of its names the target was given, and no file of the writer's beside it.
TEST(ZipWriter, FileTargetIsReplacedOnlyByACompleteZip)
{
    CTempFolder sources;
    CString strUnreadable = sources.Write(L"illeggibile.txt", Text(5000));
    std::string text = Text(20000);
    const std::string former = "il salvataggio di ieri";
    // Marks a case with no other handle held on the target.
    const DWORD NO_LOCK = ~0u;
    auto create = [](LPCTSTR pszName) { return CreateZip(const_cast<LPTSTR>(pszName), 0, ZIP_FILENAME); };
    // A writer of the target with its first item added, or null (a failure reported).
    auto started = [&](LPCTSTR pszName) {
        ZipHandle hz = create(pszName);
        EXPECT_NE(nullptr, hz);
        if (hz) {
            EXPECT_EQ(ZR_OK, ZipAdd(hz, L"nuovo.txt", text.data(), text.size(), ZIP_MEMORY));
        }
        return hz;
    };
    auto complete = [&](LPCTSTR pszName) {
        if (ZipHandle hz = started(pszName)) {
            EXPECT_EQ(ZR_OK, CloseZip(hz));
        }
    };
    // Adds a second item whose source handle cannot be read, after a good first item.
    auto failsPartWay = [&](LPCTSTR pszName) {
        ZipHandle hz = started(pszName);
        if (!hz)
            return;
        // Opened for writing only: every read fails.
        HANDLE hSource = ::CreateFileW(strUnreadable, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(ZR_READ, ZipAdd(hz, L"illeggibile.txt", hSource, 0, ZIP_HANDLE));
        ::CloseHandle(hSource);
        // The close repeats the item's ZR_READ, and the target stays as it was before.
        EXPECT_EQ(ZR_READ, CloseZip(hz));
    };
    // DiscardZip ends the writer after one good item without putting the new zip in place.
    auto discarded = [&](LPCTSTR pszName) {
        if (ZipHandle hz = started(pszName)) {
            EXPECT_EQ(ZR_OK, DiscardZip(hz));
        }
    };
    auto refused = [&](LPCTSTR pszName) {
        ZipHandle hz = create(pszName);
        TCHAR szText[80] = {};
        FormatZipMessage(ZR_RECENT, szText, _countof(szText));
        EXPECT_STREQ(L"Couldn't create/open file", szText);
        // If CreateZip succeeds after all, the writer is discarded so the case fails on the
        // expectation below rather than leaving a partial zip.
        if (hz)
            DiscardZip(hz);
        EXPECT_EQ(nullptr, hz);
    };
    // The lock is taken once the zip is written, before it is put in place.
    auto heldAtTheEnd = [&](LPCTSTR pszName) {
        ZipHandle hz = started(pszName);
        if (!hz)
            return;
        // The handle shares reading and writing but not deletion, and is opened after the item is
        // written. CloseZip then reports ZR_NOFILE.
        HANDLE hLock = ::CreateFileW(pszName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     0, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, hLock);
        EXPECT_EQ(ZR_NOFILE, CloseZip(hz));
        ::CloseHandle(hLock);
    };
    // Returns a write function that installs pCalls only around CloseZip and restores the previous
    // calls, so later cases use the real ones.
    auto refusedAtTheEnd = [&](const ZIP_FILE_END_CALLS* pCalls) {
        // pCalls is captured by value because it is the outer lambda's parameter and ends when
        // that lambda returns.
        return [&, pCalls](LPCTSTR pszName) {
            ZipHandle hz = started(pszName);
            if (!hz)
                return;
            const ZIP_FILE_END_CALLS* pPrevious = SetZipFileEndCalls(pCalls);
            EXPECT_EQ(ZR_WRITE, CloseZip(hz));
            SetZipFileEndCalls(pPrevious);
        };
    };
    const struct
    {
        const char* what;
        bool bFormer;            // a file lies under the target's name
        bool bByOtherName;       // the target is named by the file's short name
        DWORD dwLockShare;       // another handle holds the file with this sharing while the zip is written
        bool bFolder;            // a folder lies under the target's name
        std::function<void(LPCTSTR)> write;
        bool bReplaced;
    } cases[] = {
        { "complete, new file", false, false, NO_LOCK, false, complete, true },
        { "complete, over a file", true, false, NO_LOCK, false, complete, true },
        { "complete, by another name", true, true, NO_LOCK, false, complete, true },
        { "item fails part way, new file", false, false, NO_LOCK, false, failsPartWay, false },
        { "item fails part way", true, false, NO_LOCK, false, failsPartWay, false },
        { "item fails part way, by another name", true, true, NO_LOCK, false, failsPartWay, false },
        { "discarded", true, false, NO_LOCK, false, discarded, false },
        { "held without sharing", true, false, 0, false, refused, false },
        { "held without sharing, by another name", true, true, 0, false, refused, false },
        { "held without sharing writing", true, false, FILE_SHARE_READ, false, refused, false },
        { "held when it is to be put in place", true, false, NO_LOCK, false, heldAtTheEnd, false },
        { "flush refused at the end", true, false, NO_LOCK, false, refusedAtTheEnd(&FLUSH_REFUSED), false },
        { "close refused at the end", true, false, NO_LOCK, false, refusedAtTheEnd(&CLOSE_REFUSED), false },
        { "a folder", false, false, NO_LOCK, true, refused, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh temporary folder per case, so leftovers from one case cannot affect another.
        CTempFolder folder;
        CString strTarget = folder.File(L"Salvataggio del lunedi.zip");
        if (c.bFolder) {
            ASSERT_TRUE(::CreateDirectoryW(strTarget, nullptr));
        }
        else if (c.bFormer) {
            folder.Write(L"Salvataggio del lunedi.zip", former);
        }
        CString strName = strTarget;
        if (c.bByOtherName) {
            // The first other name of the target, checked not to contain "lunedi", so the writer
            // is really given a different name for the same file.
            strName = OtherNamesOf(strTarget).front();
            ASSERT_EQ(-1, strName.Find(L"lunedi")) << strName.GetString();
        }
        // Opened before writing and held until the write function returns. With sharing 0 or
        // read-only sharing, CreateZip is expected to fail.
        HANDLE hLock = c.dwLockShare == NO_LOCK ? INVALID_HANDLE_VALUE
                                                : ::CreateFileW(strTarget, GENERIC_READ, c.dwLockShare, nullptr,
                                                                OPEN_EXISTING, 0, nullptr);
        // The lock must open when one is asked for; with NO_LOCK no handle is taken.
        EXPECT_EQ(c.dwLockShare == NO_LOCK, hLock == INVALID_HANDLE_VALUE);
        c.write(strName);
        if (hLock != INVALID_HANDLE_VALUE)
            ::CloseHandle(hLock);

        // A file stays under the name if the new zip replaced it or a former one was there. The
        // set must hold only that name, so no file of the writer's remains. In the folder case the
        // directory is not listed, so the set is empty.
        bool bFileLeft = c.bReplaced || c.bFormer;
        EXPECT_EQ(bFileLeft ? std::set<CString>{ L"Salvataggio del lunedi.zip" } : std::set<CString>{},
                  FileNames(folder.Path()));
        if (c.bReplaced) {
            ParsedZip parsed = Parse(ReadFileBytes(strTarget));
            ASSERT_EQ(1u, parsed.items.size());
            EXPECT_EQ("nuovo.txt", parsed.items[0].name);
            EXPECT_EQ(text, Inflated(parsed.items[0]));
        }
        else if (bFileLeft) {
            // A former file left in place must keep its exact bytes.
            EXPECT_EQ(former, ReadFileBytes(strTarget));
        }
    }
}
