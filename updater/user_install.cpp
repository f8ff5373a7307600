/*
 * Installs the package in two phases. installPackage first unpacks the archive into a staging
 * folder, has the unpacked program checked for missing libraries, and moves the entries into the
 * installation folder; the staging folder is then removed whether or not that worked. After that
 * it replaces the launcher link and writes the desktop entry, which userDesktopEntry derives from
 * the packaged one. Folders are reached through open descriptors, and an empty Status means
 * success throughout, so the first error ends the work.
 */
#include "updater/user_install.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "updater/package_archive.h"
#include "updater/safe_tree.h"

namespace rfv::updater {

namespace {

using Installed = Result<Installation>;

// The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there and pass for a
// control character.
bool hasControlCharacter(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A desktop entry's string value: backslashes doubled.
std::string entryString(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The program as the first argument of Exec: quoted, with the characters
// that are special inside quotes escaped, and % doubled.
std::string execArgument(std::string_view path) {
    // Two layers of escaping, because a reader undoes the string escapes before the Exec quoting.
    // A $ becomes \$ here and \\$ after entryString; one backslash ends up as four.
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return entryString(quoted);
}

// A link or folder at that path does not count.
bool hasFile(const std::vector<ArchiveEntry>& entries, std::string_view path) {
    return std::any_of(entries.begin(), entries.end(), [&](const ArchiveEntry& e) {
        return e.path == path && e.kind == EntryKind::File;
    });
}

// Errors name the entry by its path inside the package; installPackage puts the installation
// folder in front.
Status unpack(const std::vector<ArchiveEntry>& entries, int staging) {
    for (const ArchiveEntry& e : entries) {
        const bool folder = e.kind == EntryKind::Folder;
        // A folder entry opens itself, any other entry its parent, so the archive need not list a
        // folder ahead of its files.
        Result<Fd> parent = openFolderBelow(staging, folder ? e.path : folderOf(e.path), true);
        if (!parent.ok()) return StepError{e.path, parent.error->reason};
        const std::string name = nameOf(e.path);
        // For example, a packed 0777 becomes 0755, 0666 becomes 0644 and 0400 becomes 0600.
        if (e.kind == EntryKind::File) {
            // Readable by all, never writable by others, executable as packed.
            if (Status s = writeNewFile(parent.value.get(), name, e.data, (e.mode & 0755) | 0600))
                return StepError{e.path, s->reason};
        } else if (e.kind == EntryKind::Link) {
            if (::symlinkat(e.linkTarget.c_str(), parent.value.get(), name.c_str()) != 0)
                return StepError{e.path, systemReason(errno)};
        }
    }
    return {};
}

Status moveInto(const std::vector<ArchiveEntry>& entries, int staging, int target) {
    // First every folder, and a look that no folder stands where a file
    // goes, so that the moves below meet only the system's own failures.
    for (const ArchiveEntry& e : entries) {
        const bool folder = e.kind == EntryKind::Folder;
        Result<Fd> made = openFolderBelow(target, folder ? e.path : folderOf(e.path), true);
        if (!made.ok()) return StepError{e.path, made.error->reason};
        struct stat st {};
        // The lookup does not follow links, so a link to a folder passes: renameat replaces the
        // link itself.
        if (!folder &&
            ::fstatat(made.value.get(), nameOf(e.path).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode))
            return StepError{e.path, "a folder stands where it belongs"};
    }
    for (const ArchiveEntry& e : entries) {
        if (e.kind == EntryKind::Folder) continue;
        // The first pass made the target folders and unpack the staging ones, so nothing is
        // created here.
        Result<Fd> from = openFolderBelow(staging, folderOf(e.path), false);
        Result<Fd> to = openFolderBelow(target, folderOf(e.path), false);
        if (!from.ok()) return StepError{e.path, from.error->reason};
        if (!to.ok()) return StepError{e.path, to.error->reason};
        const std::string name = nameOf(e.path);
        // An existing file or link of that name is replaced in one step; a process that has the
        // old file open keeps its old contents.
        if (::renameat(from.value.get(), name.c_str(), to.value.get(), name.c_str()) != 0) {
            return StepError{e.path, systemReason(errno)};
        }
    }
    return {};
}

// Puts `bytes` (or a link to `linkTarget`) in place of `name` in `folder`
// in one step, through a new file beside it.
Status replaceAt(int folder, const std::string& name, std::string_view bytes,
                 const std::string& linkTarget) {
    // For rfv520 this is .rfv520.setup-new. One left by an interrupted run is removed first, since
    // symlinkat refuses an existing name.
    const std::string fresh = "." + name + ".setup-new";
    ::unlinkat(folder, fresh.c_str(), 0);
    // The link target decides the kind: when it is empty, `bytes` become a regular file with mode
    // 0644.
    if (!linkTarget.empty()) {
        if (::symlinkat(linkTarget.c_str(), folder, fresh.c_str()) != 0)
            return StepError{name, systemReason(errno)};
    } else if (Status s = writeNewFile(
                   folder, fresh,
                   {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, 0644)) {
        return StepError{name, s->reason};
    }
    if (::renameat(folder, fresh.c_str(), folder, name.c_str()) != 0) {
        // Saved first, because the cleanup below may overwrite errno.
        const int e = errno;
        ::unlinkat(folder, fresh.c_str(), 0);
        return StepError{name, systemReason(e)};
    }
    return {};
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The unpacked program, asked before anything of an earlier installation
// is replaced.
Status librariesOf(const std::string& staging, const std::string& program,
                   const LibraryCheck& missing) {
    // The check looks at the staged copy, while the error names the final path, the one that means
    // something to the user.
    const std::vector<std::string> absent = missing(staging + "/" + std::string(kPackageProgram));
    if (absent.empty()) return {};
    std::string names;
    for (const std::string& n : absent) names += (names.empty() ? "" : ", ") + n;
    return StepError{program,
                     "it cannot start on this machine, which lacks the libraries it "
                     "links: " +
                         names + ".\n" + std::string(kRuntimeLibrariesAdvice) +
                         "\nNothing has been installed."};
}

}  // namespace

Result<InstallPlaces> userInstallPlaces(const char* home, const char* xdgDataHome) {
    // An empty HOME fails here as well, as its first character is the terminator.
    if (home == nullptr || home[0] != '/')
        return Result<InstallPlaces>::failed("HOME", "the home folder is not an absolute path");
    const std::string h = withoutTrailingSlashes(home);
    // A relative or unset XDG_DATA_HOME falls back to the home folder: /home/u gives
    // /home/u/.local/share.
    const std::string data = xdgDataHome != nullptr && xdgDataHome[0] == '/'
                                 ? withoutTrailingSlashes(xdgDataHome)
                                 : h + "/.local/share";
    return {{h + "/.local/opt", h + "/.local/bin", data + "/applications"}, {}};
}

std::optional<std::string> userDesktopEntry(std::string_view packaged, std::string_view program,
                                            std::string_view icon) {
    // A newline in a path would end its line early and let the rest be read as another key.
    if (hasControlCharacter(program) || hasControlCharacter(icon)) return std::nullopt;
    std::string out;
    while (!packaged.empty()) {
        // On a last line without a newline, end is npos: substr then takes all that remains and
        // the loop ends. The output gains the newline.
        const std::size_t end = packaged.find('\n');
        std::string_view line = packaged.substr(0, end);
        packaged = end == std::string_view::npos ? std::string_view() : packaged.substr(end + 1);
        const auto value = [&](std::string_view key) { return line.substr(0, key.size()) == key; };
        // The keys are compared from the start of the line, so TryExec= does not match here. With
        // program /opt/x, "Exec=rfv520 %F" becomes Exec="/opt/x" %F; the rest keeps its leading
        // blank as the separator.
        if (value("Exec=")) {
            // The program word goes; any arguments after it stay.
            std::string_view rest = line.substr(5);
            const std::size_t blank = rest.find(' ');
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank);
            out += "Exec=" + execArgument(program) + std::string(rest);
        } else if (value("TryExec=")) {
            // TryExec holds a plain path, not a command line, so it gets the string escapes but no
            // quotes.
            out += "TryExec=" + entryString(program);
        } else if (value("Icon=")) {
            out += "Icon=" + entryString(icon);
        } else {
            out += line;
        }
        out += '\n';
    }
    return out;
}

Result<Installation> installPackage(std::span<const unsigned char> archive,
                                    const InstallPlaces& places, const LibraryCheck& missing) {
    Result<std::vector<ArchiveEntry>> entries = readPackageArchive(archive);
    if (!entries.ok()) return {{}, entries.error};
    // Checked before the first folder is made, so a wrong archive leaves the disk untouched.
    for (std::string_view needed : {kPackageProgram, kPackageDesktopEntry})
        if (!hasFile(entries.value, needed))
            return Installed::failed(
                "", "it is not a package of RFV520: " + std::string(needed) + " is missing");

    // These are only names so far; they reach the caller once every step has succeeded.
    Installation done;
    done.folder = places.programs + "/" + std::string(kInstallFolderName);
    done.program = done.folder + "/" + std::string(kPackageProgram);
    done.launcher = places.bin + "/" + std::string(kLauncherName);
    done.desktopEntry = places.applications + "/" + std::string(kDesktopEntryName);

    Result<Fd> programs = makeFolders(places.programs);
    if (!programs.ok()) return {{}, programs.error};
    // Beside the installation, on the same file system, so each file moves
    // into place in one step.
    std::string pattern = places.programs + "/.rfv520-setup-XXXXXX";
    // mkdtemp overwrites the X's in place and needs a writable, null-terminated buffer.
    std::vector<char> stagingPath(pattern.begin(), pattern.end());
    stagingPath.push_back('\0');
    if (::mkdtemp(stagingPath.data()) == nullptr)
        return Installed::failed(places.programs, systemReason(errno));
    const std::string stagingName = nameOf(stagingPath.data());
    Result<Fd> staging = openFolderBelow(programs.value.get(), stagingName, false);

    // From here to removeTree errors are kept in s instead of returned, so that the staging folder
    // is removed on failure too.
    Status s = staging.ok() ? unpack(entries.value, staging.value.get()) : staging.error;
    if (s) s->subject = done.folder + "/" + s->subject;
    if (!s) s = librariesOf(places.programs + "/" + stagingName, done.program, missing);
    if (!s) {
        // Made only after the library check, so a program that cannot start leaves no new
        // installation folder.
        Result<Fd> target = makeFolders(done.folder);
        s = target.ok() ? moveInto(entries.value, staging.value.get(), target.value.get())
                        : target.error;
        // Only moveInto reports paths relative to the package; an error from makeFolders keeps its
        // own subject.
        if (s && target.ok()) s->subject = done.folder + "/" + s->subject;
    }
    // Needed after success as well: moveInto leaves the emptied folders behind.
    removeTree(programs.value.get(), stagingName);
    if (s) return {{}, s};

    // From here on the program is in place, and a failure below does not take it out again.
    Result<Fd> bin = makeFolders(places.bin);
    if (!bin.ok()) return {{}, bin.error};
    struct stat st {};
    // Looks at the link itself, so an earlier launcher is replaced even if its target is gone.
    // With nothing there fstatat fails and the launcher is simply created.
    if (::fstatat(bin.value.get(), std::string(kLauncherName).c_str(), &st, AT_SYMLINK_NOFOLLOW) ==
            0 &&
        !S_ISLNK(st.st_mode))
        return Installed::failed(done.launcher,
                                 "it is not a link, so it was left as it is (RFV520 itself is "
                                 "installed in " +
                                     done.folder + ")");
    if (Status l = replaceAt(bin.value.get(), std::string(kLauncherName), {}, done.program))
        return Installed::failed(done.launcher, l->reason);

    // Read back from the installed tree, so this must come after moveInto.
    Result<Fd> packagedFolder = openFolderBelow(
        programs.value.get(),
        std::string(kInstallFolderName) + "/" + folderOf(kPackageDesktopEntry), false);
    if (!packagedFolder.ok()) return Installed::failed(done.folder, packagedFolder.error->reason);
    Result<std::string> packaged =
        readSmallFile(packagedFolder.value.get(), nameOf(kPackageDesktopEntry), 64 * 1024);
    if (!packaged.ok()) return Installed::failed(done.folder, packaged.error->reason);
    const std::optional<std::string> entry = userDesktopEntry(
        packaged.value, done.program, done.folder + "/" + std::string(kPackageIcon));
    if (!entry)
        return Installed::failed(done.desktopEntry,
                                 "the installation folder's path holds a control character");
    Result<Fd> applications = makeFolders(places.applications);
    if (!applications.ok()) return {{}, applications.error};
    // The empty link target makes replaceAt write a file.
    if (Status d = replaceAt(applications.value.get(), std::string(kDesktopEntryName), *entry, {}))
        return Installed::failed(done.desktopEntry, d->reason);
    return {std::move(done), {}};
}

}  // namespace rfv::updater
