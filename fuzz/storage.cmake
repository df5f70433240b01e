# The decoder of the save records (src/storage): MS-NRBF streams, Base64 text and the JSON form, hostile
# input. The seed corpus in corpus/records/ holds the streams the Mono peer writes for the interop cases
# (tests/storage/peer/Peer.cs, `mono Ringshot.exe write`, the Base64 column decoded to files), the generic
# fixture of tests/storage/MiscFixture.h, a few Base64 texts and the JSON form of each record (json_*.json).
ringshot_fuzz(fuzz_records SOURCES ${PROJECT_SOURCE_DIR}/fuzz/fuzz_records.cpp DEPS ringshot_storage)
