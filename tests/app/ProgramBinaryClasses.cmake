# Fails unless the program binary holds the registration of every class that project and
# library files may name. A static library's object file that nothing refers to is left out of
# the program: its class would then be unknown to the program alone, while the tests, which
# refer to every class, pass. The registration function refers to each class's description, so
# both must be in the binary.
#
# cmake -DNM=<nm> -DPROGRAM=<program binary> -P ProgramBinaryClasses.cmake

set(file_classes
  CTextureGroup CMultiTexture CTexture
  CEmitterGroup CEmitterType CEmParticleType CParticleGroup CParticleType
  CLayer CEmitter CDeflector CBlocker CEPoint
  CKey CPointKey CDataKey CDataOverLifeKey CColorPoint CAlphaPoint)

execute_process(COMMAND ${NM} -C --defined-only ${PROGRAM}
  OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} could not list the symbols of ${PROGRAM}: ${errors}")
endif()
# One symbol a line, each line between two line breaks.
set(symbols "\n${symbols}")

set(missing "")
if(NOT symbols MATCHES "\n[0-9a-f]+ [Tt] RegisterArchivedClasses\\(\\)\n")
  list(APPEND missing "RegisterArchivedClasses()")
endif()
foreach(class IN LISTS file_classes)
  if(NOT symbols MATCHES "\n[0-9a-f]+ [A-Za-z] ${class}::classInfo\n")
    list(APPEND missing "${class}::classInfo")
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing_text)
  message(FATAL_ERROR "${PROGRAM} lacks: ${missing_text}")
endif()
