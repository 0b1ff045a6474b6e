# qlx_read_models(TSV OUT): the rows of the model table (driver/presets/models.tsv) as a list,
# each row "code|driver name|dpi|series|model". Comment lines start with '#'. A row with the
# wrong number of fields or a field of the wrong form stops the configuration.
function(qlx_read_models tsv out)
  file(STRINGS ${tsv} lines ENCODING UTF-8)
  set(rows)
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REPLACE "\t" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 5)
      message(FATAL_ERROR "${tsv}: a row needs 5 tab-separated fields: ${line}")
    endif()
    list(GET fields 0 code)
    list(GET fields 2 dpi)
    list(GET fields 3 series)
    list(GET fields 4 model)
    if(NOT code MATCHES "^[a-z0-9]+$" OR NOT dpi MATCHES "^[0-9]+$"
       OR NOT series MATCHES "^0x[0-9a-fA-F][0-9a-fA-F]$"
       OR NOT model MATCHES "^0x[0-9a-fA-F][0-9a-fA-F]$")
      message(FATAL_ERROR "${tsv}: malformed row: ${line}")
    endif()
    string(REPLACE ";" "|" row "${fields}")
    list(APPEND rows "${row}")
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()
