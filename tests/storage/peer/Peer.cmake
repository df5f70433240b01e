# The Mono peer of the storage interop tests and benchmark: Peer.cs compiled twice, into an assembly named
# "Ringshot" (the game's library name) and one named "Assembly-CSharp" (a save from a build whose library
# had another name). Included from tests/storage and bench/storage; the target is made once per build tree.
# Sets RINGSHOT_MONO, RINGSHOT_PEER_DIR and RINGSHOT_PEER_READY (0 when mcs or mono is missing: the tests
# that need the peer then fail and say so).
find_program(RINGSHOT_MCS mcs)
find_program(RINGSHOT_MONO mono)
set(RINGSHOT_PEER_DIR ${PROJECT_BINARY_DIR}/storage_peer)
if(RINGSHOT_MCS AND RINGSHOT_MONO)
  set(RINGSHOT_PEER_READY 1)
else()
  set(RINGSHOT_PEER_READY 0)
endif()
if(NOT TARGET storage_peer)
  if(RINGSHOT_PEER_READY)
    set(peer_source ${CMAKE_CURRENT_LIST_DIR}/Peer.cs)
    add_custom_command(
      OUTPUT ${RINGSHOT_PEER_DIR}/Ringshot.exe ${RINGSHOT_PEER_DIR}/Assembly-CSharp.exe
      COMMAND ${CMAKE_COMMAND} -E make_directory ${RINGSHOT_PEER_DIR}
      COMMAND ${RINGSHOT_MCS} -nologo -warnaserror+ -out:${RINGSHOT_PEER_DIR}/Ringshot.exe ${peer_source}
      COMMAND ${RINGSHOT_MCS} -nologo -warnaserror+ -out:${RINGSHOT_PEER_DIR}/Assembly-CSharp.exe ${peer_source}
      DEPENDS ${peer_source}
      COMMENT "Compiling the Mono peer of the storage tests"
      VERBATIM)
    add_custom_target(storage_peer ALL DEPENDS ${RINGSHOT_PEER_DIR}/Ringshot.exe ${RINGSHOT_PEER_DIR}/Assembly-CSharp.exe)
  else()
    message(WARNING "mcs or mono not found: the storage interop tests will fail (run tools/deps to install mono-mcs and mono-runtime)")
    add_custom_target(storage_peer)
  endif()
endif()

# storage_use_peer(TARGET): compile definitions that tell TARGET where the peer is, and the build order.
function(storage_use_peer target)
  add_dependencies(${target} storage_peer)
  target_compile_definitions(${target} PRIVATE
    RINGSHOT_PEER_READY=${RINGSHOT_PEER_READY}
    RINGSHOT_MONO="${RINGSHOT_MONO}"
    RINGSHOT_PEER_DIR="${RINGSHOT_PEER_DIR}")
endfunction()
