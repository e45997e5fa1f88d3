-- The mm-dd-yy dates that slashfix wrote, one record for each file of the box in its
-- order, go into the index text that the database exports, with the text fields in
-- double quotes.
DROP TABLE IF EXISTS fixeddate;
CREATE TABLE fixeddate(name TEXT, bytes TEXT, date TEXT);
.mode csv
.import dates.fixed fixeddate
.headers off
.mode list
.separator "," "\r\n"
.once idx.raw
SELECT '"' || d.name || '"', d.bytes, '"' || rtrim(f.date, char(13)) || '"', '"' || d.vol || '"',
       '"' || d.cat || '"', '"' || d.descr || '"'
  FROM boxfile d JOIN fixeddate f ON f.rowid = d.rowid ORDER BY d.rowid;
