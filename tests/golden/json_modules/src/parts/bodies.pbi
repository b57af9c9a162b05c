; What PureBasic makes global inside a procedure's body.
Procedure Plant(kind.s)
  ; the seed sizes
  #Seed_Small = 1 : #Seed_Label$ = "small;big"
  Structure Seed
    size.l
    CompilerIf #PB_Compiler_Unicode
      name.s
    CompilerEndIf
  EndStructure
  Enumeration Seasons
    #Spring
    #Autumn
  EndEnumeration
  Global Planted.i, Dim Rows.l(4), NewList Beds.s()
  Protected local.i
  UseModule Trees
EndProcedure

CompilerIf #PB_Compiler_OS = #PB_OS_Windows
  Import "lib\win\soil.lib"
CompilerElse
  Import "/usr/lib/libsoil.so"
CompilerEndIf
  soil_moisture.d(probe.i) ; reads a probe
EndImport

Global Dim Left.i(2), Dim Right.i(2)
#Mix = #Seed_Small |
       2 ; both bits
