# Writes the page's service worker into PAGE_DIR from TEMPLATE with the files it keeps (FILES,
# separated by commas) and a version that changes with any of them: the digest of their digests.
# cmake -DPAGE_DIR=... -DTEMPLATE=... -DFILES=a,b,c -P stamp_worker.cmake
string(REPLACE "," ";" names "${FILES}")
set(digests "")
foreach(name IN LISTS names)
    file(SHA256 ${PAGE_DIR}/${name} digest)
    string(APPEND digests "${digest} ${name}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 VELMORA_PAGE_VERSION)
string(REPLACE ";" " " VELMORA_PAGE_FILES "${names}")
configure_file(${TEMPLATE} ${PAGE_DIR}/velmora-worker.js @ONLY)
