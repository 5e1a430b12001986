#pragma once

// Python programs that make and check zip archives with the standard
// library's zipfile, the reference the archives are held against.
namespace zemTest {

// archive, root folder, then name:method for each entry, method one of
// stored, deflated, zip64 (deflated with ZIP64 local sizes) and dir (a
// folder entry); a last argument "comment" adds an archive comment that
// holds a false end record.
constexpr const char* makeArchiveProgram = R"(
import os, sys, zipfile
archive, root, entries = sys.argv[1], sys.argv[2], sys.argv[3:]
with zipfile.ZipFile(archive, 'w') as z:
    for entry in entries:
        if entry == 'comment':
            z.comment = b'made for the test, with a false end record PK\x05\x06 inside'
            continue
        name, method = entry.rsplit(':', 1)
        if method == 'dir':
            z.writestr(zipfile.ZipInfo(name), b'')
        elif method == 'zip64':
            with open(os.path.join(root, name), 'rb') as f, z.open(name, 'w', force_zip64=True) as out:
                out.write(f.read())
        else:
            kind = zipfile.ZIP_STORED if method == 'stored' else zipfile.ZIP_DEFLATED
            z.write(os.path.join(root, name), name, compress_type=kind)
)";

// archive, count: entries "f0" ... holding their own number as text.
constexpr const char* makeManyEntriesProgram = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for i in range(int(sys.argv[2])):
        z.writestr('f%d' % i, str(i))
)";

// archive, output folder: tests every entry's CRC, writes entry i's bytes to
// the file i in the folder and prints, one line per entry:
// name|method|size|date and time.
constexpr const char* readArchiveProgram = R"(
import sys, zipfile
archive, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive) as z:
    bad = z.testzip()
    if bad is not None:
        sys.exit('damaged entry: ' + bad)
    for i, info in enumerate(z.infolist()):
        with open('%s/%d' % (out, i), 'wb') as f:
            f.write(z.read(info))
        print('%s|%d|%d|%04d-%02d-%02d %02d:%02d:%02d' % ((info.filename, info.compress_type, info.file_size) + info.date_time))
)";

}  // namespace zemTest
