; Read from inside Module Trees: what it declares is the module's.
Procedure Inner()
EndProcedure
