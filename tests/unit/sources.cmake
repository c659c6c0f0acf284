# The core's unit tests and the support files they are built with: one list
# for the native build (tests/CMakeLists.txt) and the WebAssembly build
# (tests/wasm/CMakeLists.txt), paths relative to tests/. The host-only ones
# (they read the source tree, run processes, make directories or ask the
# host's locale) are built natively only.
set(talvex_unit_tests
  unit/assemble_test.cpp
  unit/bank_dump_test.cpp
  unit/convert_test.cpp
  unit/differential_test.cpp
  unit/facts_test.cpp
  unit/file_contents_test.cpp
  unit/fm_algorithm_test.cpp
  unit/fm_envelope_test.cpp
  unit/fm_lfo_test.cpp
  unit/fm_render_test.cpp
  unit/fm_resample_test.cpp
  unit/fm_tables_test.cpp
  unit/fm_wav_test.cpp
  unit/game_loader_test.cpp
  unit/patch_test.cpp
  unit/printable_test.cpp
  unit/recipe_test.cpp
  unit/sysex_file_test.cpp
  unit/voice_ref_test.cpp
  unit/voice_test.cpp)
set(talvex_unit_tests_host_only
  unit/examples_test.cpp)

# The fixtures: pure ones first, then those that need the host.
set(talvex_test_support
  support/bank_fixture.cpp
  support/console_text.cpp
  support/game_loader.cpp
  support/oracle.cpp)
set(talvex_test_support_host_only
  support/run_process.cpp
  support/temp_dir.cpp
  support/utf8_locale.cpp)
