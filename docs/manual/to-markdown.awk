# docs/README.txt, the manual in plain text, as Markdown with its pictures:
#   awk -f docs/manual/to-markdown.awk docs/README.txt > docs/manual/README.md
# Headings underlined with = or - are Markdown's already; indented blocks
# stay code; the Messages section becomes a table; the pictures go under
# the headings the table below names.
BEGIN {
  picture["3. Connecting the analyzer"] = "![Setup, page Comm Setup, with the devices of the COM names](setup-comm.png)"
  picture["4. The window"] = "![The main window in Run, marker 1 on the carrier at 993 MHz](main-window.png)"
  picture["A small window"] = "![The window below 966 x 690: the graph and the summary](small-window.png)"
  picture["Holds"] = "![Max Hold and Min Hold of the PC over the live trace](holds.png)"
  picture["Waterfall"] = "![The waterfall of a tone that steps one point a sweep, Max Hold on, the pointer on a row](waterfall.png)"
  picture["Recording and replay"] = "![The replay window of a short recording under the main window](replay.png)"
  picture["Limit lines"] = "![Limit lines over the live trace, FAIL in the status line, marker 1 on the worst point](limits.png)\n\n![The Limit Lines dialog](limit-lines.png)"
  inMessages = 0; n = 0
}
{ line[++n] = $0 }
function escaped(s) {
  gsub(/\\/, "\\\\", s); gsub(/\*/, "\\*", s); gsub(/_/, "\\_", s)
  gsub(/</, "\\&lt;", s); gsub(/\[/, "\\[", s); gsub(/\]/, "\\]", s); gsub(/`/, "\\`", s)
  return s
}
function cell(s) { s = escaped(s); gsub(/\|/, "\\|", s); return s }
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
function flushEntry() {
  if (messages == "") return
  print "| " messages " | " caption " | " why " | " todo " |"
  messages = ""; caption = ""; why = ""; todo = ""; part = ""
}
END {
  for (i = 1; i <= n; i++) {
    l = line[i]; next_line = (i < n) ? line[i + 1] : ""
    if (next_line ~ /^=+$/ && l != "") { print "# " l; i++; continue }
    if (next_line ~ /^-+$/ && l != "") {
      if (inMessages) { flushEntry(); print "" }
      inMessages = (l ~ /Messages$/)
      print "## " l
      if (l in picture) { print ""; print picture[l] }
      if (inMessages) tableStarted = 0
      i++; continue
    }
    if (inMessages) {
      if (l ~ /^"/ || (l ~ /^ +\[[^]]*\]$/ && messages != "")) {
        if (part != "" && part != "messages") flushEntry()
        if (!tableStarted) {
          print ""; print "| Message | Box | Why | What to do |"; print "|---|---|---|---|"
          tableStarted = 1
        }
        text = l
        if (match(text, /\[[^]]*\] *$/)) {
          caption = cell(trim(substr(text, RSTART + 1, RLENGTH - 2)))
          text = substr(text, 1, RSTART - 1)
        }
        text = trim(text)
        if (text != "") messages = messages (messages == "" ? "" : "<br>") cell(text)
        part = "messages"; continue
      }
      if (l ~ /^  Why:/) { part = "why"; why = cell(trim(substr(l, 7))); continue }
      if (l ~ /^  Do:/) { part = "do"; todo = cell(trim(substr(l, 6))); continue }
      if (l ~ /^ +/ && part == "why") { why = why " " cell(trim(l)); continue }
      if (l ~ /^ +/ && part == "do") { todo = todo " " cell(trim(l)); continue }
      if (l == "" && part == "do") { flushEntry(); continue }
      if (l == "" && tableStarted) continue
    }
    if (l ~ /^    / || l == "") { print l; continue }
    # A paragraph that names a picture's place: the picture after it.
    print escaped(l)
    key = l; sub(/\..*$/, "", key)
    if (key in picture) pending = picture[key]
    if (pending != "" && next_line == "") { print ""; print pending; pending = "" }
  }
  if (inMessages) flushEntry()
}
