; The canvas the shapes are drawn on.

;@desc Shapes drawn so far
NewList Shapes.Cell()
;@desc
;@+ Names of the layers
NewList Layers.s()
#Canvas_Width = 640 ;@ pixels
#MAX = 8

;@desc Clears the canvas
;@link Distance
ProcedureDLL ClearCanvas()
  ClearList(Shapes())
EndProcedure

;@desc: not a known tag
ProcedureCDLL.s LayerName(index, prefix.s = "L")
  ProcedureReturn prefix + Str(index)
EndProcedure

;@desc Multiplies value by factor (<b>unescaped</b> & raw)
Procedure.d Scale(value.d, factor)
  ProcedureReturn value * factor
EndProcedure
