#pragma once
// The last step of a file written through QSaveFile: the file is put in the
// place of the one the user chose only once every byte reached the disk, and
// a save killed before that leaves nothing the next one into the folder does
// not take away.
#include <QString>

class QSaveFile;

namespace Platform {

// Writes out what the file still buffers, syncs it and puts it in place
// under its name. QSaveFile's own commit puts it there even when the last of
// its buffer could not be written or the sync failed (a short or empty file
// where the old one was), and a kill during it leaves a copy under a name of
// Qt's that no one can tell from the user's own files. Here the copy is
// named and locked as ours (.tomekari-save-XXXXXX) until it is in place, and
// copies that saves killed before that left in the folder go first. On
// failure the file is discarded, the old one stays, and reason holds the
// system's failure in the user's words.
bool CommitWhole(QSaveFile &file, QString *reason);

} // namespace Platform
