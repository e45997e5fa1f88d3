# install_manual_page(<page> <section>): installs a manual page (a program's, beside its
# source, or the formats page of docs/) compressed, as Debian installs them: gzip -9n, so
# the same page always gives the same bytes (no name or time inside).
function(install_manual_page page section)
  get_filename_component(name ${page} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9n -c ${page} > ${compressed}
    DEPENDS ${page}
    VERBATIM)
  add_custom_target(manual_page_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
