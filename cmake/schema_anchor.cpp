// Keeps the table-declaration library non-empty before any subsystem declares a table.
namespace riviziv_schema_anchor { int anchor = 0; }
