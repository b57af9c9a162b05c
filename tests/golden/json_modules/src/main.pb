; ==========================================
;- Orchard: a module fixture
; ==========================================

;@desc Counting trees
DeclareModule Trees
  ; How many rows an orchard has
  #Rows = 12          ; fixed for now
  Enumeration Kind 1 Step 2
    #Apple            ; the common one
    #Pear = 5         ; value as written
  EndEnumeration
  Structure Tree
    ; one tree of a row
    Height.f          ; metres
    *Parent.Tree
    List Fruits.s()   ; names of the fruits
    Label.s{8}
  EndStructure
  Prototype.i Visitor(*tree.Tree, Depth = 0)
  Declare.i Count(Row, Kind = #Apple,
                  Label$ = "all")
  Declare Reset()
  Global Planted.i = 0 ; trees in the ground
EndDeclareModule

Module Trees
  Define Hidden = 3, *Last.Tree
  NewMap ByName.Tree()

  ; Counts the trees of a row.
  ; Kind picks the fruit.
  ;@param Row the row, from 1
  Procedure.i Count(Row, Kind = #Apple,   ; the fruit
                    Label$ = "all")        ; a filter
    Protected n = 0 ; not a variable of the module
    If Row > #Rows : ProcedureReturn 0 : EndIf
    ProcedureReturn n + Planted
  EndProcedure

  Procedure Reset()
    ; Clears the count.
    ; Called at start.
    Planted = 0
  EndProcedure

  Procedure Helper(x) : ProcedureReturn x : EndProcedure
  XIncludeFile "parts/inner.pbi"
EndModule

UseModule Trees
IncludeFile "parts/tools.pbi"

Interface Walker Extends Trees::Visitor
  Visit.i(*tree, Depth.l = 1) ; walks one
  Stop()
EndInterface

ImportC "libgarden.a"
  garden_open.i(path.p-utf8) ; opens it
  garden_close(handle.i)
EndImport

Declare Unknown(a)
Global Dim Grid.l(8, 8) ; the field
Global NewList Queue.s()
Threaded Worker.s = "idle", Steps
Macro Twice(x, y = 2)
  ; doubles
  ((x) * (y))
EndMacro
UnuseModule Trees
IncludeFile "parts/bodies.pbi"
IncludeFile "parts/palette.pbi"
