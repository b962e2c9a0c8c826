// The editor's File commands that hand a course on and bring older courses in: "Save And Zip"
// packs the saved course file with every file it uses into "<name>.ZIP" beside it; "Import"
// reads a course file of the older format (".VZC", chosen in the courses folder) into the
// editor's course. Both talk to the user through modal requesters. Main thread only.
#pragma once

namespace VZR {
class VZ_Course2;

// A course with a file name that is saved as it stands is zipped; otherwise "Please Save The
// Course". A failed archive says "Error With File" (and leaves no archive). True when zipped.
bool SaveAndZipCourse(VZ_Course2* pxCourse);

// Asks first when the course is not saved (Cancel ends it), then the file requester; the
// chosen file replaces the course. A file that fails says "Error With File": one that is not
// an older course leaves the course as it was, one that fails later leaves an empty course.
// True when a course was imported.
bool EditorImportOldCourse(VZ_Course2* pxCourse);
}  // namespace VZR
